#pragma once

#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/quiz/controllers/quiz_controller.h"
#include "app/modules/widgets/toast_model.h"
#include "home_fixture.h"

#include <QStringList>

namespace qemi::test {

// A click on the sidebar's Quiz entry, as the student makes it.
inline void clickSidebar(HomeController* home, int id) {
    home->updateSidebarMenu(id, home->sidebarMenu().at(id).toMap());
}

} // namespace qemi::test
