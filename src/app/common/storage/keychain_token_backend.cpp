#include "app/common/storage/keychain_token_backend.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <stdexcept>

namespace qemi {
namespace {

const QString kKey = QStringLiteral("user_token");
constexpr int kTimeoutMs = 5000;

// Runs a keychain job to its end. Returns false on time-out.
bool runJob(QKeychain::Job& job) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    timer.start(kTimeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return timer.isActive();
}

} // namespace

KeychainTokenBackend::KeychainTokenBackend(QString service) : m_service(std::move(service)) {}

bool KeychainTokenBackend::plausible() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    // Without a session bus there is no secret service to talk to.
    return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
#endif
}

std::optional<QString> KeychainTokenBackend::read() {
    QKeychain::ReadPasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(kKey);
    if (!runJob(job)) {
        throw std::runtime_error("the credential store did not answer");
    }
    if (job.error() == QKeychain::EntryNotFound) {
        return std::nullopt;
    }
    if (job.error() != QKeychain::NoError) {
        throw std::runtime_error("the credential store failed: " + job.errorString().toStdString());
    }
    return job.textData();
}

bool KeychainTokenBackend::write(const QString& value) {
    QKeychain::WritePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(kKey);
    job.setTextData(value);
    return runJob(job) && job.error() == QKeychain::NoError;
}

bool KeychainTokenBackend::erase() {
    QKeychain::DeletePasswordJob job(m_service);
    job.setInsecureFallback(false);
    job.setKey(kKey);
    return runJob(job) &&
           (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound);
}

} // namespace qemi
