/*
 * Looks at processes and X windows from outside, through /proc and the tools xwininfo and xdotool.
 * Nothing is remembered between calls, so an answer is a snapshot and a test waiting for a change
 * has to ask again. A failed query gives an empty result, a failed input false.
 */
#include "page_process_support.h"

#include "process_tree.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace qemi::test {
namespace {

// Blocks for up to ten seconds. A missing program, a timeout and a non-zero exit all give an empty
// string, which callers cannot tell from empty output.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

QList<qint64> descendantsOf(qint64 pid) {
    // The tree starts with pid itself, which is dropped.
    return bench::processTree(pid).mid(1);
}

bool processEnded(qint64 pid) {
    const char state = bench::processState(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

QString commandLineOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The kernel ends each argument with a NUL byte, so the last one leaves a space to trim.
    return QString::fromLocal8Bit(file.readAll().replace('\0', ' ')).trimmed();
}

QList<XWindow> childWindowsOf(quint64 windowId) {
    const QString id = QStringLiteral("0x%1").arg(windowId, 0, 16);
    const QString tree =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), id});
    // "     0x2400003 (has no name): ()  1280x756+0+44  +0+88"
    static const QRegularExpression line(
        QStringLiteral(
            R"(^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)([+-]\d+)([+-]\d+)\s+[+-]\d+[+-]\d+\s*$)"),
        QRegularExpression::MultilineOption);
    QList<XWindow> out;
    for (auto it = line.globalMatch(tree); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        XWindow window;
        window.id = m.captured(1).toULongLong(nullptr, 16);
        // The sample line above gives QRect(0, 44, 1280, 756); its last pair, +0+88, is matched
        // but not captured.
        window.geometry = QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(),
                                m.captured(3).toInt());
        const QString info =
            run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(1)});
        // The child list carries no map state, hence a second query per window; one that closed
        // meanwhile stays listed as not viewable.
        window.viewable = info.contains(QLatin1String("Map State: IsViewable"));
        out.append(window);
    }
    return out;
}

bool clickOnScreen(const QPoint& point) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(point.x()),
                              QString::number(point.y()), QStringLiteral("click"),
                              QStringLiteral("1")}) == 0;
}

bool pressKeys(const QStringList& keys) {
    return QProcess::execute(
               QStringLiteral("xdotool"),
               QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} +
                   keys) == 0;
}

} // namespace qemi::test
