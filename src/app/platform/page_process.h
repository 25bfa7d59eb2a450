#pragma once

#include "app/platform/page_process_messages.h"

#include <QObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace qemi {

// A web page shown by a process of its own: the program started again in a page mode, whose
// window sits inside one of ours. The web engine then runs only in that process, and all it
// used goes with it when the page closes. This side starts the process, tells it where its page
// goes and whether it may show, and reports what the page does (see PageProcessMessage). The
// process ends with the page (stop()) and never outlives the program.
class PageProcess : public QObject {
    Q_OBJECT
public:
    // How long a page's process has to end by itself once asked to, before it is killed.
    static constexpr int kStopMs = 5000;

    explicit PageProcess(QObject* parent = nullptr);
    // Kills a process still running.
    ~PageProcess() override;

    // The program a page's process runs: the client, which its main names (tests name it too).
    // Empty: pages have no process of their own here.
    static QString program();
    static void setProgram(const QString& path);

    // Starts program() with arguments. An error (the program cannot start, or it ends before it
    // was asked to) is reported once, as failed().
    void start(const QStringList& arguments);
    void send(const PageProcessMessage& message);
    // Asks the process to end (its input closes) and kills it if it has not after kStopMs; this
    // object deletes itself once the process has ended.
    void stop();

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }

signals:
    void ready();
    void loaded();
    void linkOpened(const QString& link);
    void consoleMessage(const QString& message);
    void loadFailed(int errorCode, const QString& errorText);
    void action(const QString& name);
    void failed(const QString& code, const QString& message);

private:
    void readMessages();
    void ended(int exitCode, QProcess::ExitStatus status);
    void fail(const QString& code, const QString& message);

    QProcess m_process;
    QByteArray m_pending;
    bool m_stopping = false;
    bool m_failed = false;
};

} // namespace qemi
