#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QQmlApplicationEngine;

namespace qemi {

class LinkListener;
class SingleInstance;

// The application frame: the route table, the initial bindings, the window, and the listener
// that turns incoming sign-in links into a stored token and LoginSuccess.
class MyApp : public QObject {
    Q_OBJECT
public:
    // instance: where links opened while the program runs arrive (may be null).
    MyApp(SingleInstance* instance, std::optional<QString> launchLink, QObject* parent = nullptr);
    ~MyApp() override;

    // Builds the frame and shows the window on the initial route.
    void start();

    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    LinkListener* linkListener() const { return m_links; }

    static constexpr const char* kRootPage = "qrc:/Qemi/app/MyApp.qml";

private:
    void _handleIncomingLinks();
    void _handleInitialUri();
    void handleLink(const QString& link);
    void openRequestedRoute();

    SingleInstance* m_instance;
    // Links handed over before the frame was built, taken in order once it is.
    QStringList m_pendingLinks;
    bool m_started = false;
    std::optional<QString> m_launchLink;
    LinkListener* m_links;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace qemi
