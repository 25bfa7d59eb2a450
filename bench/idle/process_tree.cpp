/*
 * Measures a process and its descendants from the text files in /proc. processTree takes a
 * snapshot of the pids, and the CPU and memory functions add up what those pids report at the
 * moment of the call. A process that has gone by then reads as empty and adds nothing.
 */
#include "process_tree.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <unistd.h>

namespace bench {

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fields of /proc/PID/stat after the command name (which may hold spaces).
QList<QByteArray> statFields(qint64 pid) {
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    // The last parenthesis ends the name even if the name contains one: "12 (a) b) S 1" yields
    // "S", "1". Index 0 is therefore field 3 of the file.
    const int end = stat.lastIndexOf(')');
    return end < 0 ? QList<QByteArray>() : stat.mid(end + 2).split(' ');
}

} // namespace

QList<qint64> processTree(qint64 root) {
    QMultiHash<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        // Entries that are not numbers, such as "self", are not processes and are skipped.
        const QList<QByteArray> f = ok ? statFields(pid) : QList<QByteArray>();
        if (f.size() > 1) {
            children.insert(f.at(1).toLongLong(), pid); // field 4: the parent
        }
    }
    QList<qint64> tree{root};
    // The list grows while it is walked, so children of children are reached too. The root stays
    // in it even when no such process exists.
    for (int i = 0; i < tree.size(); ++i) {
        tree += children.values(tree.at(i));
    }
    return tree;
}

char processState(qint64 pid) {
    const QList<QByteArray> f = statFields(pid);
    return f.isEmpty() || f.first().isEmpty() ? 0 : f.first().at(0); // field 3: the state
}

double cpuSeconds(const QList<qint64>& pids) {
    const double tick = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (qint64 pid : pids) {
        const QList<QByteArray> f = statFields(pid);
        if (f.size() > 12) {
            // Both values are in clock ticks: at 100 ticks a second, 250 + 50 make 3 seconds.
            total += (f.at(11).toDouble() + f.at(12).toDouble()) / tick; // utime, stime
        }
    }
    return total;
}

double pssMiB(const QList<qint64>& pids) {
    double kib = 0;
    for (qint64 pid : pids) {
        const QList<QByteArray> lines =
            readAll(QStringLiteral("/proc/%1/smaps_rollup").arg(pid)).split('\n');
        for (const QByteArray& line : lines) {
            // The colon keeps out longer names such as Pss_Anon. Shared pages are split between
            // their users, so summing over the tree does not count them twice.
            if (line.startsWith("Pss:")) {
                kib += line.mid(4).trimmed().split(' ').value(0).toDouble();
            }
        }
    }
    return kib / 1024.0;
}

} // namespace bench
