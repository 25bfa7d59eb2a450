/*
 * Builds the command line for a page's process and runs that process. The starting program takes
 * its list from arguments(); the new process is recognised by requested() and does its work in
 * run(). There the order matters: the platform is prepared before the application object exists,
 * the channel and the trust settings are in place before any QML loads, and the window is embedded
 * before the channel announces it. Each early failure is reported through the channel and ends
 * with exit code 1.
 */
#include "app/common/web/page_window/page_window_process.h"

#include "app/common/rest/network_access.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/redact.h"
#include "app/common/values/app_theme.h"
#include "app/common/web/page_window/page_channel.h"
#include "app/common/web/qemi_scheme_handler.h"
#include "app/platform/embedded_window.h"
#include "app/platform/platform_logging.h"
#include "app/platform/platform_setup.h"
#include "app/platform/scene_graph_choice.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

namespace qemi::PageWindowProcess {
namespace {

constexpr const char* kEmbedOption = "--embed-into";

// Takes the argument right after the first exact match of option. With {"--page-window",
// "qrc:/a.qml", "--embed-into"} the embed option is at 2 and 3 >= 3, so it counts as absent.
std::optional<QString> valueOf(const QStringList& arguments, const char* option) {
    const qsizetype at = arguments.indexOf(QLatin1String(option));
    if (at < 0 || at + 1 >= arguments.size()) {
        return std::nullopt;
    }
    return arguments.at(at + 1);
}

} // namespace

QStringList arguments(const QUrl& page, const QString& windowId) {
    const AppSettings& settings = AppSettings::instance();
    QStringList out{QString::fromLatin1(kOption),      page.toString(),
                    QString::fromLatin1(kEmbedOption), windowId,
                    QStringLiteral("--portal"),        settings.portalUrl()};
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
    // Only a window of the program's own: nothing from a file or elsewhere runs here.
    const QUrl page(valueOf(remaining, kOption).value_or(QString()));

    prepareGuiPlatform();
    // Qt gets only the program's name and so doesn't interpret this process's own options. It
    // keeps a reference to qtArgc, which must outlive app.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    Q_UNUSED(argc);
    configureApplication();
    applySceneGraphChoice();

    // Declared before the engine, so the QML that holds a pointer to it is destroyed first.
    PageChannel channel;
    // A missing option gives an empty URL, which fails here too: qrc:/a.qml passes, a file: URL
    // doesn't.
    if (page.scheme() != QLatin1String("qrc") || page.path().isEmpty()) {
        channel.pageFailed(QStringLiteral("web_view_unavailable"),
                           QStringLiteral("No page of the program was named to show."));
        return 1;
    }
    // The page's certificates are checked against the CAs the program trusts, the extra one of
    // the settings too.
    try {
        NetworkAccess::applyTrustSettings();
    } catch (const std::exception& e) {
        channel.pageFailed(QStringLiteral("ca_file_unreadable"), QString::fromUtf8(e.what()));
        return 1;
    }
    QObject::connect(&channel, &PageChannel::inputEnded, &app, &QCoreApplication::quit);
    QObject::connect(&QemiSchemeHandler::instance(), &QemiSchemeHandler::linkOpened, &channel,
                     &PageChannel::handOverLink);

    // The page's own controls and texts (a watermark, a bar) look as the program's do.
    AppTheme::loadFonts();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, &app,
                     [](const QList<QQmlError>& warnings) {
                         for (const QQmlError& w : warnings) {
                             qCWarning(lcPageProcess).noquote() << redactSecrets(w.toString());
                         }
                     });
    // Must precede load(), which applies these while it creates the root object.
    engine.setInitialProperties({{QStringLiteral("channel"), QVariant::fromValue(&channel)}});
    engine.load(page);
    // Null when loading made no root object, and also when the root isn't a QQuickWindow.
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) {
        channel.pageFailed(QStringLiteral("web_view_unavailable"),
                           QStringLiteral("The page could not be set up."));
        return 1;
    }
    QWindow* container = EmbeddedWindow::embed(window, windowId);
    if (!container) {
        channel.pageFailed(QStringLiteral("web_view_unavailable"),
                           QStringLiteral("The page has no window to show in."));
        return 1;
    }
    channel.attach(window, container);
    return app.exec();
}

} // namespace qemi::PageWindowProcess
