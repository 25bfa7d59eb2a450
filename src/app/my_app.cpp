#include "app/my_app.h"

#include "app/app_logging.h"
#include "app/common/rest/qml_network_access.h"
#include "app/common/session/session.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/link_listener.h"
#include "app/common/util/redact.h"
#include "app/common/values/app_theme.h"
#include "app/common/web/qemi_scheme_handler.h"
#include "app/common/web/web_profile.h"
#include "app/core/navigator.h"
#include "app/core/registry.h"
#include "app/core/route_names.h"
#include "app/initializer.h"
#include "app/modules/auth/controllers/auth_controller.h"
#include "app/modules/widgets/api_interface_controller.h"
#include "app/modules/widgets/network_image.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/file_picker.h"
#include "app/platform/freed_memory.h"
#include "app/platform/screen_activity.h"
#include "app/platform/single_instance.h"
#include "app/routes/app_pages.h"
#include "app/routes/initial_bindings.h"
#include "app/session_expiry.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <utility>

namespace qemi {

namespace {

// How long after the frame is built the first screen has settled (its pictures and player
// loaded).
constexpr int kSettledMs = 10000;

} // namespace

MyApp::MyApp(SingleInstance* instance, std::optional<QString> launchLink, QObject* parent)
    : QObject(parent), m_instance(instance), m_launchLink(std::move(launchLink)),
      m_links(new LinkListener(this)) {
    // The single instance listens before the frame is built: a link handed over meanwhile waits
    // here until the frame can take it.
    if (m_instance) {
        connect(m_instance, &SingleInstance::linkReceived, this, [this](const QString& link) {
            if (m_started) {
                handleLink(link, LinkListener::Source::Browser);
            } else {
                m_pendingLinks.append(link);
            }
        });
    }
}

MyApp::~MyApp() {
    // The window goes first, then every controller with its players and polls, in order, while
    // the application object still exists.
    m_engine.reset();
    Registry::instance().clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MyApp::start() {
    // The portal's refusal of the session: its toast, the session's end, the return to sign-in.
    SessionExpiry::install();
    // The session's end also ends the web views' sign-in state.
    WebProfile::installSessionCleanup();
    connect(&Session::instance(), &Session::ended, this, &NetworkImage::clearCache);
    // A file dialog that cannot open tells the student so; the feature that asked keeps its state.
    connect(&FilePicker::instance(), &FilePicker::unavailable, this,
            [](const QString& text) { showNotification(ToastModel::Error, text); });
    // The first frame's words are drawn in the regular face; the other weights come with the
    // frame.
    AppTheme::loadRegularFont();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    QmlNetworkAccess::install(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(m_engine.get(), &QQmlApplicationEngine::warnings, this,
                     [](const QList<QQmlError>& warnings) {
                         for (const QQmlError& w : warnings) {
                             qCWarning(lcApp).noquote() << redactSecrets(w.toString());
                         }
                     });
    QObject::connect(m_engine.get(), &QQmlEngine::quit, qApp, &QCoreApplication::quit);
    m_engine->load(QUrl(QString::fromLatin1(kRootPage)));
    if (m_engine->rootObjects().isEmpty()) {
        throw std::runtime_error("the window could not be created");
    }
    auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    if (window && qEnvironmentVariableIsSet("QEMI_EXIT_AFTER_FIRST_FRAME")) {
        // For the start-up benchmark: report the first frame on screen and end (before the
        // frame is built, which waits for that frame as well).
        connect(
            window, &QQuickWindow::frameSwapped, qApp,
            [] {
                std::fputs("first-frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    if (window) {
        // The frame comes once the first frame is on screen, before the work that waits for the
        // first frame through ScreenActivity (libmpv's loading would hold the library loader
        // that the frame's plugins need).
        auto firstFrame = std::make_shared<QMetaObject::Connection>();
        *firstFrame = connect(
            window, &QQuickWindow::frameSwapped, this,
            [this, firstFrame]() {
                QObject::disconnect(*firstFrame);
                buildFrame();
            },
            Qt::QueuedConnection);
        ScreenActivity::instance().watch(window);
    }
    // A window that draws nothing (never shown) still gets its frame, so links and the session
    // check go on.
    QTimer::singleShot(kFrameWithoutFirstFrameMs, this, &MyApp::buildFrame);

    if (m_instance) {
        connect(m_instance, &SingleInstance::activationRequested, this, [this]() {
            const auto roots = m_engine ? m_engine->rootObjects() : QList<QObject*>();
            if (auto* shown =
                    roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first())) {
                shown->show();
                shown->raise();
                shown->requestActivate();
            }
        });
    }
}

void MyApp::buildFrame() {
    if (m_frameBuilt || m_failed || !m_engine || m_engine->rootObjects().isEmpty()) {
        return;
    }
    m_frameBuilt = true;
    QObject* root = m_engine->rootObjects().first();
    QString error;
    const bool built = Initializer::runGuarded(
        {{QStringLiteral("frame"),
          [root] {
              AppTheme::loadFonts();
              InitialBindings::dependencies();
              AppPages::install();
              // The frame belongs to no route: what it looks up is found before the first page
              // opens.
              auto* apiInterface = Registry::instance().find<ApiInterfaceController>();
              // The first page is on the navigator's stack before the navigator is built, so it
              // shows at once, in the place of the first frame's words.
              Navigator::instance().offAllNamed(QString::fromLatin1(Routes::landingView));
              QVariant shown;
              QMetaObject::invokeMethod(root, "buildFrame", Q_RETURN_ARG(QVariant, shown),
                                        Q_ARG(QVariant, QVariant::fromValue(apiInterface)));
              if (!shown.toBool()) {
                  throw std::runtime_error("the window could not be created");
              }
          }}},
        &error);
    if (!built) {
        failStartup(error);
        return;
    }
    openRequestedRoute();

    // initState: links first, then the launch link; neither awaited.
    _handleIncomingLinks();
    _handleInitialUri();
    // Once the first screen has settled, what start-up alone needed goes back to the system.
    returnFreedMemorySoon(kSettledMs);
    emit frameBuilt();
}

void MyApp::failStartup(const QString& error) {
    // Nothing takes links any more: a later start runs on its own instead of handing its link
    // to a process that cannot use it.
    if (m_instance) {
        m_instance->stopListening();
    }
    // A window that was half built goes, and its frame is not built any more; the failure shows
    // in a window of its own.
    m_failed = true;
    m_engine.reset();
    AppTheme::loadFonts();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    QmlNetworkAccess::install(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(m_engine.get(), &QQmlEngine::quit, qApp, &QCoreApplication::quit);
    m_engine->setInitialProperties({{QStringLiteral("message"), error}});
    m_engine->load(QUrl(QString::fromLatin1(kFailurePage)));
    qCInfo(lcApp) << "the start-up failed: its error shows in the window, no links are taken";
    if (m_engine->rootObjects().isEmpty()) {
        // Not even this window: nothing is left to show, so the process ends.
        qCWarning(lcApp) << "the start-up failure cannot be shown";
        QCoreApplication::exit(1);
    }
}

void MyApp::_handleIncomingLinks() {
    // A sign-in link is a credential from outside: it is taken only while a sign-in is under way.
    m_links->setGate([](LinkListener::Source source) {
        Registry& registry = Registry::instance();
        return registry.isRegistered<AuthController>() &&
               registry.find<AuthController>()->acceptsLink(source);
    });
    // Links that a page of the portal inside a web view opens arrive in process.
    connect(&QemiSchemeHandler::instance(), &QemiSchemeHandler::linkOpened, this,
            [this](const QString& link) { handleLink(link, LinkListener::Source::Page); });
    if (!m_instance) {
        return;
    }
    m_started = true;
    for (const QString& link : std::exchange(m_pendingLinks, {})) {
        handleLink(link, LinkListener::Source::Browser);
    }
}

void MyApp::handleLink(const QString& link, LinkListener::Source source) {
    try {
        m_links->handleIncomingLink(link, source);
    } catch (const std::exception& e) {
        // A failing save ends here, like any error the frame does not handle: no LoginSuccess.
        qCInfo(lcApp).noquote() << QStringLiteral("runZonedGuarded: ") +
                                       redactSecrets(QString::fromUtf8(e.what()));
    }
}

void MyApp::openRequestedRoute() {
    // Development option: show a screen without clicking through to it.
    const QString route = AppSettings::instance().openRoute();
    if (route.isEmpty()) {
        return;
    }
    const int colon = route.indexOf(QLatin1Char(':'));
    const int navigatorId = colon > 0 ? route.left(colon).toInt() : 0;
    const QString name = colon > 0 ? route.mid(colon + 1) : route;
    // Opened once its navigator shows a page of its own: the window's (0) once the landing screen
    // has moved on, a nested one (the home screen's, 1) once its frame has put in its routes and
    // first page. Before that the name would resolve to nothing, however long the start took.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(&Navigator::instance(), &Navigator::routeChanged, this,
                       [waiting, name, navigatorId](int id, const QString& current) {
                           if (id != navigatorId ||
                               (id == 0 && current == QLatin1String(Routes::landingView))) {
                               return;
                           }
                           QObject::disconnect(*waiting);
                           // After the page that just came has been put in place.
                           QTimer::singleShot(0, &Navigator::instance(), [name, navigatorId]() {
                               Navigator::instance().toNamed(name, navigatorId);
                           });
                       });
}

void MyApp::_handleInitialUri() {
    m_links->handleInitialUri(m_launchLink);
}

} // namespace qemi
