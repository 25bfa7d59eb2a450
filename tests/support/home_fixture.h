#pragma once

#include "app/common/events/event_bus.h"
#include "app/common/rest/network_access.h"
#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "app/core/navigator.h"
#include "app/core/registry.h"
#include "app/core/timing.h"
#include "app/modules/home/controllers/home_controller.h"
#include "app/modules/widgets/toast_model.h"
#include "app/routes/app_pages.h"
#include "app/routes/initial_bindings.h"
#include "local_portal.h"
#include "test_environment.h"

#include <QObject>
#include <QTest>

namespace qemi::test {

// Records every event of the application bus, in delivery order.
class EventLog : public QObject {
public:
    EventLog() {
        mainAppEventBus().listen(this, [this](AppEvent::Kind k) { kinds.append(k); });
    }
    QList<AppEvent::Kind> kinds;
};

// The toast titles on screen, oldest first.
inline QStringList toastTitles() {
    QStringList titles;
    for (int row = 0; row < ToastModel::instance().rowCount(); ++row) {
        titles << ToastModel::instance().titleAt(row);
    }
    return titles;
}

// The local portal over HTTPS with the test certificate, and its CA trusted by the program as
// the --ca-file setting gives it; true once the portal listens.
inline bool listenOverTrustedTls(LocalPortal& portal) {
    const QString certs = LocalPortal::defaultCertDir();
    if (!portal.setTlsFiles(certs + "/server.pem", certs + "/server.key") || !portal.listen()) {
        return false;
    }
    AppSettings::instance().setCaFile(certs + "/ca.pem");
    NetworkAccess::applyTrustSettings();
    return true;
}

// A signed-in student against the local portal: the start-up bindings, the route table, the
// home frame's navigator and a stored token. The home controller is ready when it returns. A
// given clock is installed first, so the controller's timers run on it.
inline HomeController* startHome(LocalPortal& portal, Timing* timing = nullptr) {
    resetAppState();
    portal.reset();
    if (timing) {
        Timing::install(timing);
    }
    AppSettings::instance().setPortalUrl(portal.baseUrl().toString());
    AppPages::install();
    InitialBindings::dependencies();
    auto* home = Registry::instance().find<HomeController>();
    QCoreApplication::processEvents(); // onReady
    Storage::saveValue(portal.issueToken());
    home->attachFrame();
    return home;
}

// The student signs in as the sign-in link does (LoginSuccess), and the program's own home
// controller loads the profile. True once that load has ended with the profile, the portal having
// been asked for it once.
inline bool signIn(LocalPortal& portal) {
    auto* home = Registry::instance().find<HomeController>();
    const qsizetype before = portal.requests("/api/profile").size();
    mainAppEventBus().fire(AppEvent::LoginSuccess);
    return QTest::qWaitFor(
               [&] {
                   return portal.requests("/api/profile").size() > before &&
                          !home->isProfileLoading();
               },
               20000) &&
           home->hasProfile() && portal.requests("/api/profile").size() == before + 1;
}

} // namespace qemi::test
