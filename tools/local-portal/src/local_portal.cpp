/*
 * Runs a local HTTP portal that can be told to misbehave. A request passes from the server to
 * handle, which records it, takes a matching fault and then holds it, delays it or answers it at
 * once; answer routes it to the API, file or page handlers. The handlers work on one shared
 * context of clock, sessions and state, which the public setters and getters also use. TLS files
 * have to be set before listen, which configures the server as it starts.
 */
#include "local_portal_p.h"

#include "api_json.h"
#include "api_routes.h"
#include "fault_play.h"
#include "local_portal_paths.h"
#include "media_routes.h"
#include "portal_logging.h"
#include "request_record.h"
#include "web_pages.h"

#include <QFile>
#include <QSslKey>
#include <QTimer>
#include <algorithm>

LocalPortalPrivate::LocalPortalPrivate(LocalPortal* owner) : q(owner) {
    ctx.mediaDir = LocalPortal::defaultMediaDir();
    ctx.hmacKey = LocalPortal::defaultHmacKey();
    reseed();
}

// Replaces the whole state, recorded submissions included, with one seeded from the clock's
// present time. Changing the clock later does not alter the seeded state until the next reseed.
void LocalPortalPrivate::reseed() {
    ctx.state = PortalState::seeded(ctx.clock.now());
}

// Test controls leave before the recording and the fault lookup, so they never show up in
// requests() and no fault, not even one set for "*", can block them.
void LocalPortalPrivate::handle(const HttpRequest& request, const ReplyChannel& reply) {
    if (request.path.startsWith(QLatin1String("/__test/"))) {
        if (!request.peer.isLoopback()) {
            reply.send(
                HttpResponse::error(403, QStringLiteral("Test controls are loopback only.")));
            return;
        }
        reply.send(handleTestControl(*q, *this, request));
        return;
    }
    // Recorded before a fault is taken, so requests that are held, delayed or cut off are listed
    // too.
    const RecordedRequest record = recordOf(request, ctx.clock.now());
    recorded.append(record);
    emit q->requestReceived(record);

    // The fault is used up here, once per request. Later steps carry this copy, so a delay or a
    // release does not count against it again.
    const std::optional<Fault> fault = takeFault(request.path);
    if (fault && fault->hold) {
        held.append({request, reply, *fault});
        return;
    }
    answerInTime(request, reply, fault);
}

void LocalPortalPrivate::answerInTime(const HttpRequest& request, const ReplyChannel& reply,
                                      const std::optional<Fault>& fault) {
    if (fault && fault->delayMs > 0) {
        // The lambda copies the request and the reply because handle has returned by the time it
        // runs. With q as the context object, Qt drops the call if the portal is destroyed first.
        QTimer::singleShot(fault->delayMs, q,
                           [this, request, reply, fault] { answer(request, reply, fault); });
        return;
    }
    answer(request, reply, fault);
}

// A refusal stands in for routing, so the handlers do not run and leave the state alone. Without
// one the request is routed as usual and only the finished response is spoiled. A drop applies to
// either kind of response.
void LocalPortalPrivate::answer(const HttpRequest& request, const ReplyChannel& reply,
                                const std::optional<Fault>& fault) {
    std::optional<HttpResponse> refusal = fault ? refusalFor(*fault) : std::nullopt;
    HttpResponse response = refusal ? *refusal : route(request);
    if (fault && !refusal)
        spoil(response, *fault);
    qCDebug(lcPortal) << request.method << request.path << "->" << response.status;
    if (fault && fault->drop)
        reply.sendTruncated(response);
    else
        reply.send(response);
}

// Under "/api/" the API handler has the last word. The file and page handlers return nothing for
// paths that are not theirs, which lets the next one try.
HttpResponse LocalPortalPrivate::route(const HttpRequest& request) {
    if (request.path.startsWith(QLatin1String("/api/")))
        return handleApi(ctx, request);
    if (auto files = handleFiles(ctx, request))
        return *files;
    if (auto page = handlePages(ctx, request))
        return *page;
    return HttpResponse::error(404, QStringLiteral("Not Found."));
}

std::optional<Fault> LocalPortalPrivate::takeFault(const QString& path) {
    qsizetype best = -1;
    qsizetype bestLength = -1;
    for (qsizetype i = 0; i < faults.size(); ++i) {
        const QString& key = faults.at(i).path;
        if (key == path) {
            best = i;
            break;
        }
        if (key.endsWith(QLatin1Char('*')) && path.startsWith(key.chopped(1)) &&
            key.size() > bestLength) {
            best = i;
            bestLength = key.size();
        }
    }
    if (best < 0)
        return std::nullopt;
    // Copied before the countdown, since removeAt may destroy the entry. With times at 2, the
    // first request leaves 1 and the second removes the entry, yet both get the fault. A negative
    // count is never lowered and lasts until cleared.
    const Fault fault = faults.at(best).fault;
    if (fault.times > 0 && --faults[best].fault.times == 0)
        faults.removeAt(best);
    return fault;
}

LocalPortal::LocalPortal(QObject* parent)
    : QObject(parent), d(std::make_unique<LocalPortalPrivate>(this)) {}

LocalPortal::~LocalPortal() = default;

QString LocalPortal::defaultMediaDir() {
    return QStringLiteral(QEMI_PORTAL_MEDIA_DIR);
}

QString LocalPortal::defaultCertDir() {
    return QStringLiteral(QEMI_PORTAL_CERT_DIR);
}

QByteArray LocalPortal::defaultHmacKey() {
    return QByteArrayLiteral(QEMI_PORTAL_HMAC_KEY);
}

void LocalPortal::setMediaDir(const QString& dir) {
    d->ctx.mediaDir = dir;
}

QString LocalPortal::mediaDir() const {
    return d->ctx.mediaDir;
}

void LocalPortal::setHmacKey(const QByteArray& key) {
    d->ctx.hmacKey = key;
}

// The stored configuration is replaced only after both files have been read and parsed, so a
// failed call leaves the earlier setting as it was.
bool LocalPortal::setTlsFiles(const QString& certificatePem, const QString& privateKeyPem) {
    QFile certFile(certificatePem);
    QFile keyFile(privateKeyPem);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        qCWarning(lcPortal) << "cannot read the certificate or key" << certificatePem
                            << privateKeyPem;
        return false;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
    const QByteArray keyPem = keyFile.readAll();
    // QSslKey has to be told the algorithm, so RSA is tried first and EC when that gives a null
    // key.
    QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    if (chain.isEmpty() || key.isNull()) {
        qCWarning(lcPortal) << "unusable certificate or key" << certificatePem << privateKeyPem;
        return false;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(chain);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    d->tls = configuration;
    return true;
}

// A second call while listening returns true and ignores its port.
bool LocalPortal::listen(quint16 port) {
    if (d->server)
        return true;
    auto server = std::make_unique<PortalHttpServer>(
        [this](const HttpRequest& request, const ReplyChannel& reply) {
            d->handle(request, reply);
        });
    if (d->tls)
        server->sslSetup(*d->tls);
    const quint16 bound = server->listen(QHostAddress::LocalHost, port);
    if (bound == 0)
        return false;
    // The server is stored only once it is bound, so after a failure isListening stays false and
    // listen can be tried again. The port must be stored before baseUrl() is called, which reads
    // it.
    d->server = std::move(server);
    d->port = bound;
    d->ctx.baseUrl = baseUrl();
    return true;
}

bool LocalPortal::isListening() const {
    return d->server != nullptr;
}

quint16 LocalPortal::port() const {
    return d->port;
}

bool LocalPortal::isTls() const {
    return d->tls.has_value();
}

QUrl LocalPortal::baseUrl() const {
    QUrl url;
    url.setScheme(isTls() ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(d->port);
    return url;
}

void LocalPortal::setClock(std::function<QDateTime()> now) {
    d->ctx.clock.set(std::move(now));
}

QDateTime LocalPortal::now() const {
    return d->ctx.clock.now();
}

void LocalPortal::setQuizMarkingDelay(std::chrono::milliseconds delay) {
    d->ctx.markingDelay = delay;
}

QString LocalPortal::issueToken() {
    return d->ctx.sessions.issue();
}

void LocalPortal::expireToken(const QString& token) {
    d->ctx.sessions.expire(token);
}

bool LocalPortal::isTokenValid(const QString& token) const {
    return d->ctx.sessions.find(token).has_value();
}

QString LocalPortal::registeredHardwareId() const {
    return d->ctx.sessions.device();
}

bool LocalPortal::hasRegisteredDevice() const {
    return d->ctx.sessions.hasDevice();
}

void LocalPortal::setRegisteredHardwareId(const QString& hardwareId) {
    d->ctx.sessions.setDevice(hardwareId);
}

void LocalPortal::resetDevice() {
    d->ctx.sessions.resetDevice();
}

// Clearing first keeps at most one fault per key. A count of zero adds nothing, so the call then
// only clears.
void LocalPortal::setFault(const QString& path, const Fault& fault) {
    clearFault(path);
    if (fault.times != 0)
        d->faults.append({path, fault});
}

void LocalPortal::clearFault(const QString& path) {
    d->faults.removeIf([&path](const auto& entry) { return entry.path == path; });
}

// Held requests are let go as well, each still answered with the copy of the fault it was held
// under.
void LocalPortal::clearFaults() {
    d->faults.clear();
    d->releaseHeld(std::nullopt);
}

void LocalPortal::release(const QString& path) {
    d->releaseHeld(path);
}

int LocalPortal::heldCount(const QString& path) const {
    return static_cast<int>(std::count_if(d->held.cbegin(), d->held.cend(),
                                          [&](const auto& h) { return h.request.path == path; }));
}

// The matches are moved out of the held list before the first is answered, so the list is up to
// date when handlers run. Going on at answerInTime skips the hold check and the recording, while a
// delay in the same fault starts counting only now.
void LocalPortalPrivate::releaseHeld(const std::optional<QString>& path) {
    QList<HeldAnswer> now;
    for (auto it = held.begin(); it != held.end();) {
        if (!path || it->request.path == *path) {
            now.append(std::move(*it));
            it = held.erase(it);
        } else {
            ++it;
        }
    }
    for (const HeldAnswer& h : now) {
        answerInTime(h.request, h.reply, h.fault);
    }
}

QList<RecordedRequest> LocalPortal::requests() const {
    return d->recorded;
}

QList<RecordedRequest> LocalPortal::requests(const QString& path) const {
    QList<RecordedRequest> matching;
    for (const auto& record : d->recorded) {
        if (record.path == path)
            matching.append(record);
    }
    return matching;
}

void LocalPortal::clearRequests() {
    d->recorded.clear();
}

QList<QuizSubmission> LocalPortal::quizSubmissions() const {
    return d->ctx.state.quizSubmissions;
}

QList<ProgressReport> LocalPortal::progressReports() const {
    return d->ctx.state.progressReports;
}

QList<AssignmentSubmission> LocalPortal::assignmentSubmissions() const {
    return d->ctx.state.assignmentSubmissions;
}

QList<FeedbackSubmission> LocalPortal::feedbackSubmissions() const {
    return d->ctx.state.feedbackSubmissions;
}

QList<ContactSubmission> LocalPortal::contactSubmissions() const {
    return d->ctx.state.contactSubmissions;
}

QList<ChatMessage> LocalPortal::thread() const {
    return chatMessages(d->ctx);
}

QString LocalPortal::profileImageName() const {
    return d->ctx.state.profileImageName;
}

// An uploaded picture comes before the seeded file of the same name in the media folder. The
// result is empty when neither can be read.
QByteArray LocalPortal::profileImage() const {
    const QString path = QStringLiteral("/uploads/profileimage/") + d->ctx.state.profileImageName;
    const auto upload = d->ctx.state.uploads.constFind(path);
    if (upload != d->ctx.state.uploads.constEnd())
        return upload->data;
    QFile file(d->ctx.mediaDir + QStringLiteral("/profileimage/") + d->ctx.state.profileImageName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool LocalPortal::isQuizSubmitted(int quizId) const {
    const QuizRecord* quiz = d->ctx.state.quiz(quizId);
    return quiz && quiz->submitted;
}

bool LocalPortal::isAssignmentSubmitted(int assignmentId) const {
    const AssignmentRecord* assignment = d->ctx.state.assignment(assignmentId);
    return assignment && assignment->submitted;
}

// Held requests are answered before the reseed, so whatever they change in the state is replaced;
// one with a delay runs later, on the new state. The clock, media folder, key and server stay as
// they are.
void LocalPortal::reset() {
    d->ctx.sessions.clear();
    d->faults.clear();
    d->releaseHeld(std::nullopt);
    d->recorded.clear();
    d->reseed();
}
