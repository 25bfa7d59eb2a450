/*
 * Turns each token request into one QtKeychain job and hands the outcome to the caller's callback.
 * read(), write() and erase() create the job and translate its error code, while run() gives it
 * the shared key and starts it. They return without waiting, and the callback follows from the
 * job's finished signal. available() is asked beforehand, to choose between this backend and a
 * file.
 */
#include "app/common/storage/keychain_token_backend.h"

#include <qt6keychain/keychain.h>

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

namespace qemi {
namespace {

const QString kKey = QStringLiteral("user_token");

// Starts job; finished runs once with it, and the job deletes itself afterwards.
template <class Job, class Finished> void run(Job* job, Finished finished) {
    // With the fallback on, QtKeychain would keep the token as plain text when it finds no store;
    // off, the job fails instead.
    job->setInsecureFallback(false);
    job->setKey(kKey);
    job->setAutoDelete(true);
    // The job is the context of its own connection, so the callback lives as long as the job. The
    // backend is not captured and may be destroyed before the answer.
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, finished = std::move(finished)]() { finished(*job); });
    job->start();
}

} // namespace

KeychainTokenBackend::KeychainTokenBackend(QString service) : m_service(std::move(service)) {}

bool KeychainTokenBackend::available() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    // Asked first, so that no bus connection is tried where the environment names none.
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        return false;
    }
    return availableOn(QDBusConnection::sessionBus());
#endif
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
bool KeychainTokenBackend::availableOn(const QDBusConnection& connection) {
    QDBusConnectionInterface* bus = connection.interface();
    if (!bus) {
        return false;
    }
    const QStringList stores = {QStringLiteral("org.freedesktop.secrets"),
                                QStringLiteral("org.kde.kwalletd6"),
                                QStringLiteral("org.kde.kwalletd5")};
    const QDBusReply<QStringList> activatable = bus->activatableServiceNames();
    for (const QString& store : stores) {
        // A store need not be running, as the bus can start an activatable one on demand. If only
        // org.kde.kwalletd6 is activatable, the first name fails both tests and the second gives
        // true. A failed reply has the value false.
        if (bus->isServiceRegistered(store).value() ||
            (activatable.isValid() && activatable.value().contains(store))) {
            return true;
        }
    }
    return false;
}
#endif

void KeychainTokenBackend::read(ReadDone done) {
    run(new QKeychain::ReadPasswordJob(m_service),
        [done = std::move(done)](QKeychain::ReadPasswordJob& job) {
            // A missing entry is the plain case of no stored token, so it is kept apart from a
            // store that failed.
            if (job.error() == QKeychain::EntryNotFound) {
                done({std::nullopt, {}});
            } else if (job.error() != QKeychain::NoError) {
                done({std::nullopt,
                      QStringLiteral("the credential store failed: ") + job.errorString()});
            } else {
                done({job.textData(), {}});
            }
        });
}

void KeychainTokenBackend::write(const QString& value, Done done) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(value);
    run(job, [done = std::move(done)](QKeychain::WritePasswordJob& j) {
        done(j.error() == QKeychain::NoError);
    });
}

void KeychainTokenBackend::erase(Done done) {
    run(new QKeychain::DeletePasswordJob(m_service),
        [done = std::move(done)](QKeychain::DeletePasswordJob& j) {
            // An entry that was not there leaves the store as wanted, so it counts as success.
            done(j.error() == QKeychain::NoError || j.error() == QKeychain::EntryNotFound);
        });
}

} // namespace qemi
