/*
 * Runs a program in a temporary home and turns its standard output into frame totals and a list of
 * distinct lines. Output is taken in by a signal handler, so the totals and lines advance while an
 * event loop runs, which waitMs and waitFor provide. Windows are driven through xdotool, with
 * their ids looked up afresh for each action.
 */
#include "client_program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace bench {

ClientProgram::ClientProgram(const QString& binary, const QStringList& args, const QString& token,
                             const QMap<QString, QString>& extraEnvironment) {
    QDir(m_home.path()).mkpath(QStringLiteral("run"));
    // The XDG specification requires the runtime directory to be accessible to its owner alone.
    QFile::setPermissions(m_home.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The token file is written before the program starts. Its path lies under the XDG_DATA_HOME
    // set below, and QEMI_TOKEN_STORE is set to "file" to go with it.
    if (!token.isEmpty()) {
        const QString store = m_home.path() + QStringLiteral("/data/qemi/session");
        QDir().mkpath(store);
        QFile file(store + QStringLiteral("/user_token"));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(token.toUtf8());
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = m_home.path();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("QEMI_TOKEN_STORE"), QStringLiteral("file"));
    env.insert(QStringLiteral("QEMI_FRAME_STATS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // Applied last, so a caller's value replaces any of the defaults above.
    for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it) {
        env.insert(it.key(), it.value());
    }
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // Connected before start, so the first lines are caught too.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this]() {
        // A partly received line stays in the buffer until its end arrives.
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("frames-per-second ")) {
                // The prefix is 18 characters long: "frames-per-second 60" adds 60 frames and one
                // second.
                m_frames += line.mid(18).toInt();
                ++m_seconds;
            } else if (!m_lines.contains(line)) {
                // Repeated lines are kept once, which is enough for printed() and stops the list
                // growing with them.
                m_lines.append(line);
            }
        }
    });
    m_process.start(binary, args);
    m_process.waitForStarted(10000);
}

// Asks the program to end and kills it after 10 seconds. Waiting here matters because the
// temporary home is removed once this body is done.
ClientProgram::~ClientProgram() {
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Returns the totals and resets them, so a call just before a measurement discards earlier frames.
// Three seconds at 60 frames return {180, 3}.
QPair<int, int> ClientProgram::takeFrames() {
    const QPair<int, int> counted{m_frames, m_seconds};
    m_frames = m_seconds = 0;
    return counted;
}

QStringList ClientProgram::windowIds() {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid())});
    search.waitForFinished(10000);
    QStringList ids;
    // xdotool prints one id per line, and the final newline leaves an empty piece to skip. With no
    // window found the list is empty and the callers do nothing.
    for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
        if (!id.trimmed().isEmpty()) {
            ids << QString::fromLatin1(id.trimmed());
        }
    }
    return ids;
}

void ClientProgram::setMapped(bool mapped) {
    for (const QString& id : windowIds()) {
        QProcess::execute(
            QStringLiteral("xdotool"),
            {mapped ? QStringLiteral("windowmap") : QStringLiteral("windowunmap"), id});
    }
}

void ClientProgram::pressKey(const QString& key) {
    for (const QString& id : windowIds()) {
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("--window"), id, key});
    }
}

void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests the condition before the clock, then every 100 ms, so a condition that already holds
// succeeds even with a zero timeout. The wait can overrun timeoutMs by about one step.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) {
            return false;
        }
        waitMs(100);
    }
    return true;
}

} // namespace bench
