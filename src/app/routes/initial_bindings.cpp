#include "initial_bindings.h"

#include "../core/registry.h"
#include "../data/interface_controller/api_interface_controller.h"
#include "../modules/auth/controllers/auth_controller.h"
#include "../modules/home/controllers/contact_us_controller.h"
#include "../modules/home/controllers/feedback_controller.h"
#include "../modules/home/controllers/files_controller.h"
#include "../modules/home/controllers/home_controller.h"

namespace qemi {

void InitialBindings::dependencies() {
    Registry& r = Registry::instance();
    r.put(new HomeController, true);
    r.put(new AuthController, true);
    r.lazyPut<FilesController>([] { return new FilesController; });
    r.lazyPut<ApiInterfaceController>([] { return new ApiInterfaceController; });
    r.lazyPut<FeedbackController>([] { return new FeedbackController; });
    r.lazyPut<ContactUsController>([] { return new ContactUsController; });
}

} // namespace qemi
