#pragma once

#include "app/common/util/link_listener.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QQmlApplicationEngine;

namespace qemi {

class SingleInstance;

// The application frame: the route table, the initial bindings, the window, and the listener
// that turns incoming sign-in links into a stored token and LoginSuccess.
class MyApp : public QObject {
    Q_OBJECT
public:
    // instance: where links opened while the program runs arrive (may be null).
    MyApp(SingleInstance* instance, std::optional<QString> launchLink, QObject* parent = nullptr);
    ~MyApp() override;

    // Shows the window with the landing screen's first words; once that first frame is on
    // screen, builds the frame (bindings, routes, navigator, toasts, dialogs) on the initial
    // route and starts taking links. See frameBuilt().
    void start();
    // Whether the frame has been built (frameBuilt() was emitted).
    bool isFrameBuilt() const { return m_frameBuilt; }

    // A start-up step failed: stops taking links and shows the error text in a window with an
    // exit button, in place of the program's window.
    void failStartup(const QString& error);

    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    LinkListener* linkListener() const { return m_links; }

    // When the window has drawn no frame this long after start() (it is not shown, say), the
    // frame is built all the same.
    static constexpr int kFrameWithoutFirstFrameMs = 2000;

    static constexpr const char* kRootPage = "qrc:/Qemi/app/MyApp.qml";
    static constexpr const char* kFailurePage = "qrc:/Qemi/app/StartupFailure.qml";

signals:
    void frameBuilt();

private:
    // Builds the frame once (inside the start-up's guarded zone: an error ends the start-up as a
    // failed step does).
    void buildFrame();
    void _handleIncomingLinks();
    void _handleInitialUri();
    void handleLink(const QString& link, LinkListener::Source source);
    void openRequestedRoute();

    SingleInstance* m_instance;
    // Links handed over before the frame was built, taken in order once it is.
    QStringList m_pendingLinks;
    bool m_started = false;
    bool m_frameBuilt = false;
    bool m_failed = false;
    std::optional<QString> m_launchLink;
    LinkListener* m_links;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace qemi
