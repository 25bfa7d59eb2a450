#pragma once

#include "home_window.h"
#include "local_portal.h"
#include "quick_items.h"
#include "test_environment.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

namespace qemi::test {

// What the tests of a page in the program's whole window share: the local portal, the window
// signed in against it, and the items it shows. A test class takes it as a second base:
//     class TestQuizView : public QObject, protected test::WindowTest
// and starts the portal (plain or over TLS) before openWindow().
class WindowTest {
protected:
    LocalPortal m_portal;
    HomeWindow m_shell;
    QQuickWindow* m_window = nullptr;
    HomeController* m_home = nullptr;

    // Starts the program on the portal; true once the home page shows.
    bool openWindow() {
        if (!m_shell.open(m_portal)) {
            return false;
        }
        m_window = m_shell.window;
        m_home = m_shell.home;
        return true;
    }
    // The visible items of that object name.
    QList<QQuickItem*> shown(const QString& name) const { return findItems(m_window, name, true); }
    QQuickItem* one(const QString& name) const { return shown(name).value(0); }
    // A left click in the middle of the item.
    void click(QQuickItem* item) {
        QVERIFY(item);
        clickItem(m_window, item);
    }
};

} // namespace qemi::test
