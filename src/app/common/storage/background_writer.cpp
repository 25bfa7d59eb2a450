/*
 * Queues file jobs and carries them out one at a time on a single thread. Callers hold m_lock just
 * long enough to change the queue; run() takes the front job, lets go of the lock for the disk
 * work and takes it again to record the outcome. m_wake tells the thread of a job or of the stop,
 * and m_idle tells flush() that nothing is queued or under way.
 */
#include "app/common/storage/background_writer.h"

#include "app/common/storage/private_file.h"
#include "app/common/storage/storage_logging.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <algorithm>

namespace qemi {

// The thread may start here because m_thread is the last member declared: the mutex, the
// conditions and the queue that run() uses are built before it. Declared earlier, it could touch
// them too soon.
BackgroundWriter::BackgroundWriter() : m_thread([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        m_wake.notify_one();
    }
    // Joined after the guard is gone, since run() needs the lock to work off what is still queued.
    m_thread.join();
}

void BackgroundWriter::write(const QString& path, QByteArray bytes) {
    enqueue({path, std::move(bytes)});
}

void BackgroundWriter::remove(const QString& path) {
    enqueue({path, std::nullopt});
}

void BackgroundWriter::enqueue(Job job) {
    const std::lock_guard<std::mutex> guard(m_lock);
    // The last job of that file, if it has not started, becomes this one; an earlier one is
    // followed by a job of another file, whose order is kept.
    if (!m_jobs.empty() && m_jobs.back().path == job.path) {
        m_jobs.back() = std::move(job);
    } else {
        // With A1 and B1 queued, a new A2 drops A1 and goes to the end, giving B1, A2. A path is
        // thus queued at most once, so one erase is enough.
        const auto same = std::find_if(m_jobs.begin(), m_jobs.end(),
                                       [&](const Job& j) { return j.path == job.path; });
        if (same != m_jobs.end()) {
            m_jobs.erase(same);
        }
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void BackgroundWriter::flush() {
    std::unique_lock<std::mutex> guard(m_lock);
    // m_busy stands for the job already taken off the queue; an empty queue alone would let this
    // return while that file is still being written.
    m_idle.wait(guard, [this] { return m_jobs.empty() && !m_busy; });
}

BackgroundWriter::Cost BackgroundWriter::cost() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_cost;
}

void BackgroundWriter::run() {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            return; // stopping, with nothing left to write
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        guard.unlock();
        QElapsedTimer took;
        took.start();
        bool ok = true;
        if (job.bytes) {
            ok = PrivateFile::write(job.path, *job.bytes);
        } else if (QFile::exists(job.path)) {
            ok = QFile::remove(job.path);
        }
        const qint64 ns = took.nsecsElapsed();
        if (!ok) {
            qCWarning(lcStorage) << "a private file could not be written:" << job.path;
        }
        guard.lock();
        m_busy = false;
        if (job.bytes) {
            ++m_cost.writes;
            m_cost.failures += ok ? 0 : 1;
            m_cost.totalNs += ns;
            m_cost.maxNs = std::max(m_cost.maxNs, ns);
        }
        if (m_jobs.empty()) {
            m_idle.notify_all();
        }
    }
}

} // namespace qemi
