#pragma once

#include "app/core/registry.h"
#include "app/modules/contactus/controllers/contact_us_controller.h"

namespace qemi {

struct ContactUsBinding {
    // The route table's binding: a factory, built at the first lookup.
    static void dependencies() {
        Registry::instance().lazyPut<ContactUsController>([] { return new ContactUsController; });
    }
    // The home navigator's contact-us page: a new controller unless one is registered; one
    // that outlived a session loads the new student's thread again.
    static void registerController() {
        Registry::instance()
            .ensure<ContactUsController>([] { return new ContactUsController; })
            ->resumeAfterSessionEnd();
    }
};

} // namespace qemi
