#pragma once

#include <QList>

// A process and every process below it, read from /proc (Linux).
namespace bench {

QList<qint64> processTree(qint64 root);
// User + system CPU time of the tree's processes, in seconds.
double cpuSeconds(const QList<qint64>& pids);
// Proportional set size of the tree, in MiB.
double pssMiB(const QList<qint64>& pids);

} // namespace bench
