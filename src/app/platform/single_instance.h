#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

namespace qemi {

// One running client per user. The first start listens on a user-private local socket; a later
// start hands its link (or an empty line, "show yourself") to it and exits. Each side checks the
// other's user: the server refuses connections from another user, and a later start hands a link
// only to a server of its own user. Without a folder private to the user there is no socket.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's name: a path inside the user's runtime folder on Unix, a pipe named after
    // the user's account on Windows. Empty when there is no such place.
    static QString serverName();

    // Hands link to a running instance of the same user. Returns true when one took it.
    static bool handOff(const QString& link, int timeoutMs = 1000);
    // The same with the server's name given.
    static bool handOffTo(const QString& name, const QString& link, int timeoutMs = 1000);

    // The line a later start writes for link, and the link the running instance reads back from
    // a line (blank around it trimmed; empty: "show yourself").
    static QByteArray lineForLink(const QString& link);
    static QString linkFromLine(const QByteArray& line);

    // Starts listening. Returns false when it could not (then links only come from the command
    // line of this process).
    bool listen();
    bool listenOn(const QString& name);
    // Stops taking links (a start-up that failed): a later start runs on its own.
    void stopListening();
    bool isListening() const;

signals:
    void linkReceived(const QString& link);
    void activationRequested();

private:
    void accept();
    QLocalServer* m_server = nullptr;
};

} // namespace qemi
