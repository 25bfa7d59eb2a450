/*
 * Runs a child process, writes messages to its input and turns the lines of its output into
 * signals. Output gathers in m_pending until readMessages() can cut whole lines from it. Two flags
 * steer the end: m_stopping, set by stop(), silences messages and makes the exit lead to
 * deleteLater(), while m_failed lets only the first failure out. After stop() the object goes away
 * by itself, so a caller must not count on its pointer staying valid.
 */
#include "app/platform/page_process.h"

#include "app/platform/platform_logging.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace qemi {
namespace {

QString& programPath() {
    // One path shared by all page processes; a change affects later start() calls, not processes
    // already running.
    static QString path;
    return path;
}

} // namespace

PageProcess::PageProcess(QObject* parent) : QObject(parent) {
    // What the page's process logs goes where ours goes; its output carries the messages only.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // Ends with the program, however the program ends.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &PageProcess::readMessages);
    connect(&m_process, &QProcess::finished, this, &PageProcess::ended);
    // A program that cannot start never emits finished(), so ended() would not hear of it. A crash
    // does emit it and is left to ended().
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            fail(QStringLiteral("page_process_unavailable"),
                 QStringLiteral("The page's process could not start: %1")
                     .arg(m_process.errorString()));
        }
    });
}

PageProcess::~PageProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        // The wait, one second at most, lets the killed process be collected before m_process is
        // destroyed.
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QString PageProcess::program() {
    return programPath();
}

void PageProcess::setProgram(const QString& path) {
    programPath() = path;
}

void PageProcess::start(const QStringList& arguments) {
    if (program().isEmpty()) {
        // failed() is emitted inside this call, so receivers have to be connected before start().
        fail(QStringLiteral("page_process_unavailable"),
             QStringLiteral("No program is set for the page's process."));
        return;
    }
    qCInfo(lcPageProcess) << "a page's process starts";
    m_process.start(program(), arguments);
}

void PageProcess::send(const PageProcessMessage& message) {
    // A process still starting passes this test too. After stop() the write channel is closing, so
    // nothing more may be written.
    if (m_process.state() != QProcess::NotRunning && !m_stopping) {
        m_process.write(message.line());
    }
}

void PageProcess::stop() {
    m_stopping = true;
    // With nothing running no finished() will come to trigger the deletion in ended(), so it is
    // arranged here.
    if (m_process.state() == QProcess::NotRunning) {
        deleteLater();
        return;
    }
    m_process.closeWriteChannel();
    // With this object as context, the timer's call is dropped if the object is deleted before the
    // time is up.
    QTimer::singleShot(kStopMs, this, [this] {
        if (m_process.state() != QProcess::NotRunning) {
            qCWarning(lcPageProcess) << "a page's process did not end when asked: killed";
            m_process.kill();
        }
    });
}

void PageProcess::readMessages() {
    m_pending += m_process.readAllStandardOutput();
    qsizetype end = 0;
    // A read may end in the middle of a line: "ready\nloa" emits ready() and keeps "loa" until
    // "ded\n" arrives.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end + 1);
        m_pending.remove(0, end + 1);
        const std::optional<PageProcessMessage> message = PageProcessMessage::read(line);
        // m_stopping is tested for each line because a slot run by an earlier signal may have
        // called stop(); the remaining lines are then drained unreported.
        if (!message || m_stopping) {
            continue;
        }
        switch (message->kind) {
        case PageProcessMessage::Kind::Ready:
            emit ready();
            break;
        case PageProcessMessage::Kind::Loaded:
            emit loaded();
            break;
        case PageProcessMessage::Kind::Error:
            fail(message->code, message->text);
            break;
        case PageProcessMessage::Kind::Link:
            emit linkOpened(message->text);
            break;
        case PageProcessMessage::Kind::Console:
            emit consoleMessage(message->text);
            break;
        case PageProcessMessage::Kind::LoadFailed:
            // The conversion cannot fail here: read() accepts this kind only with a number that
            // survives a round trip.
            emit loadFailed(message->code.toInt(), message->text);
            break;
        case PageProcessMessage::Kind::Action:
            emit action(message->code);
            break;
        case PageProcessMessage::Kind::Geometry:
        case PageProcessMessage::Kind::Visible:
        case PageProcessMessage::Kind::Setup:
            break; // ours to send, not to take
        }
    }
    // Tested after the loop, so only an unfinished tail counts: 65536 bytes may wait, 65537 are
    // dropped.
    if (m_pending.size() > PageProcessMessage::kMaxLine) {
        m_pending.clear(); // a line that never ends is no message
    }
}

// Without a prior stop() even exit code 0 is a failure, as the page is gone.
void PageProcess::ended(int exitCode, QProcess::ExitStatus status) {
    if (m_stopping) {
        qCInfo(lcPageProcess) << "a page's process ended";
        deleteLater();
        return;
    }
    fail(QStringLiteral("page_process_ended"),
         status == QProcess::CrashExit
             ? QStringLiteral("The page's process ended unexpectedly.")
             : QStringLiteral("The page's process ended (exit code %1).").arg(exitCode));
}

void PageProcess::fail(const QString& code, const QString& message) {
    if (m_failed) {
        return;
    }
    // Set before the signal goes out and never reset: an error message followed by the process's
    // exit is reported once.
    m_failed = true;
    qCWarning(lcPageProcess).noquote() << "a page cannot show:" << code;
    emit failed(code, message);
}

} // namespace qemi
