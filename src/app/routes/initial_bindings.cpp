#include "app/routes/initial_bindings.h"

#include "app/core/registry.h"
#include "app/modules/auth/controllers/auth_controller.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/widgets/api_interface_controller.h"

namespace qemi {

void InitialBindings::dependencies() {
    Registry& r = Registry::instance();
    // Both live for the whole process: a second run (at logout) keeps the instances it finds
    // and builds none.
    r.ensure<HomeController>([] { return new HomeController; }, true)
        ->setStartUpBindings(&InitialBindings::dependencies);
    r.ensure<AuthController>([] { return new AuthController; }, true);
    r.lazyPut<ApiInterfaceController>([] { return new ApiInterfaceController; });
}

} // namespace qemi
