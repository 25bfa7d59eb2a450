#pragma once

#include "../home/home_fixture.h"
#include "app/modules/home/controllers/static/sidebar_menu.h"
#include "app/modules/quiz/controllers/quiz_controller.h"
#include "app/modules/widgets/toast_model.h"

#include <QStringList>

namespace qemi::test {

// The toast titles on screen, oldest first.
inline QStringList toastTitles() {
    QStringList titles;
    for (int row = 0; row < ToastModel::instance().rowCount(); ++row) {
        titles << ToastModel::instance().titleAt(row);
    }
    return titles;
}

// A click on the sidebar's Quiz entry, as the student makes it.
inline void clickSidebar(HomeController* home, int id) {
    home->updateSidebarMenu(id, home->sidebarMenu().at(id).toMap());
}

} // namespace qemi::test
