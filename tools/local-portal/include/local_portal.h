#pragma once

#include "local_portal_seed.h"
#include "local_portal_types.h"

#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class LocalPortalPrivate;

// The local stand-in for the learning portal: a real HTTP(S) server on 127.0.0.1 that answers the
// portal's JSON API, its pages and media, with seeded data for one demo student. Tests use it in
// process; the `local-portal` program runs it on its own.
class LocalPortal : public QObject {
    Q_OBJECT

public:
    explicit LocalPortal(QObject* parent = nullptr);
    ~LocalPortal() override;

    // Where the build put the generated media and the test certificates.
    static QString defaultMediaDir();
    static QString defaultCertDir();
    static QByteArray defaultHmacKey();

    // Configuration; call before listen().
    void setMediaDir(const QString& dir);
    QString mediaDir() const;
    void setHmacKey(const QByteArray& key);
    // Serve HTTPS with this certificate and private key (PEM files). False when either is unusable.
    bool setTlsFiles(const QString& certificatePem, const QString& privateKeyPem);

    // Listens on 127.0.0.1 only; port 0 lets the system pick one.
    bool listen(quint16 port = 0);
    bool isListening() const;
    quint16 port() const;
    bool isTls() const;
    QUrl baseUrl() const; // "http(s)://127.0.0.1:PORT", no trailing slash

    // Time: the portal reads "now" from this clock (token expiry, due dates, marking).
    void setClock(std::function<QDateTime()> now);
    QDateTime now() const;
    // A quiz submission shows its result once this much time has passed (default 3 s).
    void setQuizMarkingDelay(std::chrono::milliseconds delay);

    // Sessions of the demo student.
    QString issueToken(); // a fresh valid token, as the sign-in page mints one
    void expireToken(const QString& token);
    bool isTokenValid(const QString& token) const;
    QString registeredHardwareId() const; // empty while no device is registered
    bool hasRegisteredDevice() const;
    void setRegisteredHardwareId(const QString& hardwareId);
    void resetDevice(); // the next Hardware-Id seen is registered

    // Faults, per request path (exact, or a prefix ending in "*").
    void setFault(const QString& path, const Fault& fault);
    void clearFault(const QString& path);
    void clearFaults();
    // Answers the requests held for that path (Fault::held), oldest first, each as its fault
    // says otherwise. Clearing the faults or resetting the portal releases every held request.
    void release(const QString& path);
    // How many requests to that path wait to be released.
    int heldCount(const QString& path) const;

    // Every request except the /__test/ controls, oldest first.
    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString& path) const;
    void clearRequests();

    // State the API has changed.
    QList<QuizSubmission> quizSubmissions() const;
    QList<ProgressReport> progressReports() const;
    QList<AssignmentSubmission> assignmentSubmissions() const;
    QList<FeedbackSubmission> feedbackSubmissions() const;
    QList<ContactSubmission> contactSubmissions() const;
    QList<ChatMessage> thread() const;
    QString profileImageName() const; // file name under /uploads/profileimage/
    QByteArray profileImage() const;  // bytes of the current picture (empty if not readable)
    bool isQuizSubmitted(int quizId) const;
    bool isAssignmentSubmitted(int assignmentId) const;

    // Back to the seeded data: no tokens, no device, no faults, no recorded requests.
    void reset();

signals:
    void requestReceived(const RecordedRequest& request);

private:
    std::unique_ptr<LocalPortalPrivate> d;
};
