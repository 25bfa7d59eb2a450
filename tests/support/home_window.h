#pragma once

#include "app/modules/home/home_routes.h"
#include "app/my_app.h"
#include "app/platform/platform_setup.h"
#include "home_fixture.h"
#include "test_waits.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <memory>

namespace qemi::test {

// The program's whole window with a stored token against the local portal, at 1280 × 800.
struct HomeWindow {
    std::unique_ptr<MyApp> app;
    QQuickWindow* window = nullptr;
    HomeController* home = nullptr;

    // Starts the program; true once the profile has loaded and the home frame shows the home
    // page. A test that drives the clock installs it before.
    bool open(LocalPortal& portal) {
        AppSettings::instance().setPortalUrl(portal.baseUrl().toString());
        configureApplication();
        Storage::saveValue(portal.issueToken());
        app = std::make_unique<MyApp>(nullptr, std::nullopt);
        app->start();
        window = qobject_cast<QQuickWindow*>(app->engine()->rootObjects().value(0));
        if (!window) {
            return false;
        }
        window->resize(1280, 800);
        if (!QTest::qWaitForWindowExposed(window) || !waitForFrameBuilt(*app)) {
            return false;
        }
        home = Registry::instance().find<HomeController>();
        return home && QTest::qWaitFor(
                           [this] {
                               return home->hasProfile() &&
                                      Navigator::instance().currentRoute(HomeRoutes::navigatorId) ==
                                          QLatin1String("/homeSubView");
                           },
                           20000);
    }

    // Saves the window as <name>.png into the folder named by QEMI_SCREENSHOT_DIR, when set.
    void saveShot(const QString& name) const { saveScreenshot(window, name); }
};

} // namespace qemi::test
