#pragma once

#include <QList>

// A process and every process below it, read from /proc (Linux).
namespace bench {

QList<qint64> processTree(qint64 root);
// The state letter of a process ('R', 'S', 'Z', ...); 0 when there is no such process.
char processState(qint64 pid);
// User + system CPU time of the tree's processes, in seconds.
double cpuSeconds(const QList<qint64>& pids);
// Proportional set size of the tree, in MiB.
double pssMiB(const QList<qint64>& pids);

} // namespace bench
