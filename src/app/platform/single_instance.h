#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace qemi {

// One running client per user. The first start listens on a user-private local socket; a later
// start hands its link (or an empty line, "show yourself") to it and exits. Connections from
// another user are refused.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's name (a path inside the user's runtime folder on Unix).
    static QString serverName();

    // Hands link to a running instance. Returns true when one took it.
    static bool handOff(const QString& link, int timeoutMs = 1000);

    // Starts listening. Returns false when it could not (then links only come from the command
    // line of this process).
    bool listen();

signals:
    void linkReceived(const QString& link);
    void activationRequested();

private:
    void accept();
    QLocalServer* m_server = nullptr;
};

} // namespace qemi
