#pragma once

#include <QByteArrayList>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace bench {

// The client (or another program) started with a private home and, when given, a stored session
// token. It reads the program's output: the frame counts QEMI_FRAME_STATS prints and every other
// line, for markers such as "lecture-playing".
class ClientProgram {
public:
    ClientProgram(const QString& binary, const QStringList& args, const QString& token,
                  const QMap<QString, QString>& extraEnvironment = {});
    ~ClientProgram();
    ClientProgram(const ClientProgram&) = delete;
    ClientProgram& operator=(const ClientProgram&) = delete;

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Frames drawn and seconds counted since the last call.
    QPair<int, int> takeFrames();
    // Whether the program printed this line (trimmed) since it started.
    bool printed(const QByteArray& line) const { return m_lines.contains(line); }

    // Unmaps (or maps again) the program's windows, as a minimised window is on X11.
    void setMapped(bool mapped);
    // Presses a key (an xdotool key name) in the program's window.
    void pressKey(const QString& key);

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArrayList m_lines;
    int m_frames = 0;
    int m_seconds = 0;
    QStringList windowIds();
};

// Runs the event loop for ms milliseconds.
void waitMs(int ms);
// Runs the event loop until done() holds; false after timeoutMs.
bool waitFor(const std::function<bool()>& done, int timeoutMs);

} // namespace bench
