#include "app/initializer.h"

#include "app/app_logging.h"
#include "app/common/rest/network_access.h"
#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/media_library.h"
#include "app/common/util/redact.h"
#include "app/platform/scheme_registrar.h"
#include "app/platform/screen_activity.h"
#include "app/platform/updater.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <exception>

namespace qemi {
namespace {

QtMessageHandler g_previousHandler = nullptr;

void redactingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString safe = redactSecrets(message);
    if (g_previousHandler) {
        g_previousHandler(type, context, safe);
    } else {
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, safe)));
    }
}

} // namespace

void Initializer::init(AppRunner appRunner, FailureHandler onFailure) {
    QTimer::singleShot(0, [appRunner = std::move(appRunner), onFailure = std::move(onFailure)]() {
        QString error;
        if (!runGuarded(startupSteps(appRunner), &error)) {
            if (onFailure) {
                onFailure(error);
            }
            return;
        }
        MediaLibrary::whenChecked(
            QCoreApplication::instance(), [onFailure](const QString& failure) {
                if (failure.isEmpty()) {
                    return;
                }
                // The same end as a step that throws: the library's explanation and the step's log
                // line, then the failure window.
                QString error;
                runGuarded(
                    {{QStringLiteral("video library"), [] { MediaLibrary::ensureInitialized(); }}},
                    &error);
                if (onFailure) {
                    onFailure(error);
                }
            });
    });
}

QList<StartupStep> Initializer::startupSteps(AppRunner appRunner) {
    return {
        {QStringLiteral("scheme"),
         [] {
             // Started, not awaited: the entries are written once the first screen is drawn
             // (writing them would otherwise hold that screen back).
             ScreenActivity::instance().afterFirstFrame([] { SchemeRegistrar::registerScheme(); });
         }},
        {QStringLiteral("trust"), [] { NetworkAccess::applyTrustSettings(); }},
        {QStringLiteral("updater"),
         [] {
             Updater& updater = Updater::instance();
             updater.setFeedUrl(QUrl(AppSettings::instance().portalAddress(
                 QStringLiteral("/appUpdateFile/window/appcast.xml"))));
             // Its one request goes out once the first screen is drawn: the network stack's
             // set-up would otherwise hold that screen back. The answer can only be offered on
             // the frame, which comes later still.
             ScreenActivity::instance().afterFirstFrame(
                 [] { Updater::instance().checkForUpdatesInBackground(); });
             updater.setScheduledCheckInterval(0);
         }},
        {QStringLiteral("image cache"), [] { NetworkAccess::initImageCache(); }},
        // Loaded and checked on a worker thread once the first screen is drawn (its hundreds of
        // libraries would hold the loader, which the first screen's plugins need, and a core);
        // a library that cannot be used still ends the start-up with its log line (see init()).
        // A player asked for earlier loads it at once.
        {QStringLiteral("video library"),
         [] { ScreenActivity::instance().afterFirstFrame([] { MediaLibrary::startLoading(); }); }},
        {QStringLiteral("storage"), [] { Storage::init(); }},
        {QStringLiteral("error hooks"), [] { installErrorHooks(); }},
        {QStringLiteral("services"), [] { _initServices(); }},
        {QStringLiteral("window"), [appRunner] { appRunner(); }},
    };
}

bool Initializer::runGuarded(const QList<StartupStep>& steps, QString* error) {
    for (const StartupStep& step : steps) {
        try {
            QElapsedTimer took;
            took.start();
            step.run();
            qCDebug(lcStartup).noquote()
                << QStringLiteral("step \"%1\" took %2 ms").arg(step.name).arg(took.elapsed());
        } catch (const std::exception& e) {
            const QString text = redactSecrets(QString::fromUtf8(e.what()));
            qCInfo(lcStartup).noquote() << QStringLiteral("runZonedGuarded: ") + text;
            if (error) {
                *error = text;
            }
            return false;
        } catch (...) {
            qCInfo(lcStartup).noquote() << "runZonedGuarded: unknown error";
            if (error) {
                *error = QStringLiteral("unknown error");
            }
            return false;
        }
    }
    return true;
}

void Initializer::_initServices() {
    _initStorage();
    _initScreenPreference();
}

void Initializer::_initStorage() {
    Storage::init();
}

void Initializer::_initScreenPreference() {
    // A desktop window has no orientation to prefer.
}

void Initializer::installErrorHooks() {
    if (!g_previousHandler) {
        g_previousHandler = qInstallMessageHandler(redactingHandler);
    }
}

} // namespace qemi
