#include "app/common/util/app_settings.h"
#include "app/common/util/command_line_info.h"
#include "app/common/web/page_window/page_window_process.h"
#include "app/initializer.h"
#include "app/my_app.h"
#include "app/platform/page_process.h"
#include "app/platform/platform_setup.h"
#include "app/platform/scene_graph_choice.h"
#include "app/platform/single_instance.h"

#include "app/qml_modules.h"
#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>

QEMI_IMPORT_QML_MODULES

int main(int argc, char* argv[]) {
    qemi::Initializer::installErrorHooks();
    // Diagnostics of our own modules stay quiet unless asked for (QT_LOGGING_RULES).
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES")) {
        QLoggingCategory::setFilterRules(QStringLiteral("qemi.*.debug=false"));
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    qemi::AppSettings::instance().load(arguments);
    // "--version" and "--help" answer before any window, web engine or display is involved.
    if (const std::optional<QString> info =
            qemi::commandLineInfo(qemi::AppSettings::instance().remaining())) {
        std::fputs(info->toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A web page's own process, started by the running client for its window.
    if (qemi::PageWindowProcess::requested(qemi::AppSettings::instance().remaining())) {
        return qemi::PageWindowProcess::run(argc, argv, qemi::AppSettings::instance().remaining());
    }
    const std::optional<QString> launchLink =
        qemi::launchLinkFrom(qemi::AppSettings::instance().remaining());

    // A running client takes the link (or just comes to the front) and this process ends.
    if (qemi::SingleInstance::handOff(launchLink.value_or(QString()))) {
        return 0;
    }

    qemi::prepareGuiPlatform();
    // Started for a sign-in link, Qt reads none of the arguments either (-platformpluginpath and
    // the like would load other code).
    int qtArgc = launchLink ? 1 : argc;
    // QApplication rather than QGuiApplication: the print dialog is a widget.
    QApplication app(qtArgc, argv);
    qemi::configureApplication();
    // Web pages run in a process of their own: this program, started again.
    qemi::PageProcess::setProgram(QCoreApplication::applicationFilePath());
    qemi::applySceneGraphChoice();

    qemi::SingleInstance instance;
    instance.listen();
    qemi::MyApp myApp(&instance, launchLink);
    qemi::Initializer::init([&myApp]() { myApp.start(); },
                            [&myApp](const QString& error) { myApp.failStartup(error); });
    return app.exec();
}
