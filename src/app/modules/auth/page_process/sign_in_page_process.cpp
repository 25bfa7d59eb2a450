/*
 * Builds the command line for a second process of the program and, in that process, shows the
 * portal's sign-in page inside another window. arguments() writes the options that requested() and
 * valueOf() later find in the started process. run() keeps a fixed order: address check, platform
 * setup, application object, certificate trust, QML engine, embedding, event loop. A setup step
 * that reports a failure does so through the channel, as a code with a text, and the process ends
 * with 1 before the event loop starts.
 */
#include "app/modules/auth/page_process/sign_in_page_process.h"

#include "app/common/rest/network_access.h"
#include "app/common/rest/request_policy.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/redact.h"
#include "app/common/web/qemi_scheme_handler.h"
#include "app/modules/auth/controllers/auth_logging.h"
#include "app/modules/auth/page_process/sign_in_page_channel.h"
#include "app/platform/embedded_window.h"
#include "app/platform/platform_setup.h"
#include "app/platform/scene_graph_choice.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

namespace qemi::SignInPageProcess {
namespace {

constexpr const char* kEmbedOption = "--embed-into";
constexpr const char* kAddressOption = "--page-address";
constexpr const char* kPage = "qrc:/Qemi/Auth/views/SignInPageWindow.qml";

// Gives the item right after the first occurrence of option. {"--embed-into", "7"} gives "7"; with
// {"--embed-into"} alone the index is 0, 0 + 1 >= 1 holds and there is no value.
std::optional<QString> valueOf(const QStringList& arguments, const char* option) {
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at < 0 || at + 1 >= arguments.size()) {
        return std::nullopt;
    }
    return arguments.at(at + 1);
}

} // namespace

QStringList arguments(const QString& windowId, const QString& address) {
    const AppSettings& settings = AppSettings::instance();
    QStringList out{QString::fromLatin1(kOption),
                    QString::fromLatin1(kEmbedOption),
                    windowId,
                    QString::fromLatin1(kAddressOption),
                    address,
                    QStringLiteral("--portal"),
                    settings.portalUrl()};
    if (!settings.caFile().isEmpty()) {
        out << QStringLiteral("--ca-file") << settings.caFile();
    }
    return out;
}

bool requested(const QStringList& remaining) {
    return remaining.contains(QLatin1String(kOption));
}

int run(int argc, char* argv[], const QStringList& remaining) {
    const QString windowId = valueOf(remaining, kEmbedOption).value_or(QString());
    // Only a page of the portal: this process hands on the sign-in links its pages open.
    QUrl address(valueOf(remaining, kAddressOption).value_or(QString()));
    // An address that fails the check is replaced, not reported, so the window still has a page to
    // open.
    if (!RequestPolicy::isPortalOrigin(address)) {
        address = QUrl(AppSettings::instance().portalAddress(QStringLiteral("/auth/google")));
    }

    prepareGuiPlatform();
    // With a count of 1 Qt sees the program's name and parses none of the options after it.
    // QGuiApplication keeps a reference to the count, so qtArgc must live as long as app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    Q_UNUSED(argc);
    configureApplication();
    applySceneGraphChoice();

    // Declared before the engine and so destroyed after it: the QML page holds a pointer to the
    // channel.
    SignInPageChannel channel;
    // The page's certificates are checked against the CAs the program trusts, the extra one of
    // the settings too.
    try {
        NetworkAccess::applyTrustSettings();
    } catch (const std::exception& e) {
        channel.pageFailed(QStringLiteral("ca_file_unreadable"), QString::fromUtf8(e.what()));
        return 1;
    }
    QObject::connect(&channel, &SignInPageChannel::inputEnded, &app, &QCoreApplication::quit);
    QObject::connect(&QemiSchemeHandler::instance(), &QemiSchemeHandler::linkOpened, &channel,
                     &SignInPageChannel::handOverLink);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, &app,
                     [](const QList<QQmlError>& warnings) {
                         for (const QQmlError& w : warnings) {
                             qCWarning(lcAuth).noquote() << redactSecrets(w.toString());
                         }
                     });
    // Must come before load(): the values are set while the root object is created.
    engine.setInitialProperties({{QStringLiteral("channel"), QVariant::fromValue(&channel)},
                                 {QStringLiteral("address"), address}});
    engine.load(QUrl(QString::fromLatin1(kPage)));
    // load() returns no result. A page that failed leaves the root list empty, and value(0) then
    // gives null.
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) {
        channel.pageFailed(QStringLiteral("web_view_unavailable"),
                           QStringLiteral("The sign-in page could not be set up."));
        return 1;
    }
    QWindow* container = EmbeddedWindow::embed(window, windowId);
    if (!container) {
        channel.pageFailed(QStringLiteral("web_view_unavailable"),
                           QStringLiteral("The sign-in page has no window to show in."));
        return 1;
    }
    channel.attach(window, container);
    return app.exec();
}

} // namespace qemi::SignInPageProcess
