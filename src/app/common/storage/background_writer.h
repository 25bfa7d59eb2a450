#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace qemi {

// Writes private files (PrivateFile::write) on a thread of its own, so that neither the write
// nor the disk's flush ever holds up the window. Each write replaces one of the same file that
// has not started yet, so a burst of changes costs one write of the last; removals keep their
// place among the writes. What is queued is written before the writer is destroyed.
class BackgroundWriter {
public:
    BackgroundWriter();
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void write(const QString& path, QByteArray bytes);
    void remove(const QString& path);
    // Returns once everything queued before the call is on disk.
    void flush();

    // What the writes done so far cost, for the log and the benchmark.
    struct Cost {
        qint64 writes = 0;
        qint64 failures = 0;
        qint64 totalNs = 0;
        qint64 maxNs = 0;
    };
    Cost cost() const;

private:
    struct Job {
        QString path;
        std::optional<QByteArray> bytes; // none: remove the file
    };
    void enqueue(Job job);
    void run();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    Cost m_cost;
    std::thread m_thread;
};

} // namespace qemi
