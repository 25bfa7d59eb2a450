#include "app/platform/platform_setup.h"

#include "app/common/util/app_settings.h"
#include "app/common/util/image_decoding.h"
#include "app/platform/file_dialog_choice.h"
#include "app/platform/scene_graph_choice.h"
#include "app/platform/screen_activity.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QQuickWindow>
#include <QWebEngineUrlScheme>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace qemi {

void prepareGuiPlatform() {
    QWebEngineUrlScheme scheme("qemi");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // No LocalScheme flag: the engine would then refuse a web page's navigation to a qemi: link,
    // and the sign-in page's link would never reach the scheme handler.
    QWebEngineUrlScheme::registerScheme(scheme);
    // The desktop's own file chooser where it has one: chosen before the platform theme loads.
    applyFileDialogChoice();
    const QByteArray flags =
        webEngineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
                       qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0);
    if (flags != qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    // The web engine shares OpenGL with Qt Quick: its set-up makes an OpenGL context as the
    // application object is made, which loads the driver (for Mesa's llvmpipe, LLVM: 30 MB and
    // tens of milliseconds). With Qt Quick's software renderer the engine composes in software
    // and needs none of it.
    if (!applyEarlySceneGraphChoice()) {
        QtWebEngineQuick::initialize();
    }
}

QByteArray webEngineFlags(const QByteArray& flags, bool sandboxDisabled) {
    const QList<QByteArray> given = flags.simplified().split(' ');
    if (!(sandboxDisabled || given.contains("--no-sandbox")) || given.contains("--no-zygote")) {
        return flags;
    }
    return flags.trimmed().isEmpty() ? QByteArray("--no-zygote")
                                     : flags.trimmed() + QByteArray(" --no-zygote");
}

void configureApplication() {
    finishFileDialogChoice();
    QCoreApplication::setApplicationName(QStringLiteral("qemi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QEMI_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("QEMI"));
    // Given once the first screen is drawn: decoding the large picture and handing it to the
    // window system would otherwise hold that screen back. Read by the PNG reader alone: asked to
    // guess, Qt would load every image-format plugin.
    ScreenActivity::instance().afterFirstFrame([] {
        QGuiApplication::setWindowIcon(
            QIcon(QPixmap::fromImage(readPng(QStringLiteral(":/assets/images/qemi_icon.png")))));
    });
    QGuiApplication::setDesktopFileName(QStringLiteral("qemi-url-handler"));
}

std::optional<QString> launchLinkFrom(const QStringList& arguments) {
    for (const QString& a : arguments) {
        if (AppSettings::isLinkArgument(a)) {
            return a;
        }
    }
    return std::nullopt;
}

} // namespace qemi
