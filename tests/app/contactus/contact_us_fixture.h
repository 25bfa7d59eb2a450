#pragma once

#include "app/common/session/session.h"
#include "app/modules/contactus/controllers/contact_us_controller.h"
#include "home_fixture.h"

namespace qemi::test {

// The sidebar's "Contact us" entry: its index and its item.
inline int contactUsIndex(HomeController* home) {
    const QVariantList menu = home->sidebarMenu();
    for (int i = 0; i < menu.size(); ++i) {
        if (menu.at(i).toMap().value("route").toString() == "/contactusSubView") {
            return i;
        }
    }
    return -1;
}

// The student opens "Contact us"; returns its controller once the first thread has arrived.
inline ContactUsController* openContactUs(HomeController* home) {
    const int index = contactUsIndex(home);
    if (index < 0) {
        return nullptr;
    }
    home->updateSidebarMenu(index, home->sidebarMenu().at(index).toMap());
    auto* controller = Registry::instance().find<ContactUsController>();
    if (!controller ||
        !QTest::qWaitFor([controller] { return !controller->messages().isEmpty(); }, 20000)) {
        return nullptr;
    }
    return controller;
}

} // namespace qemi::test
