#pragma once

#include <QList>
#include <QPointF>

namespace bench {

// Resident set size of one process, in MiB (VmRSS of /proc/PID/status); -1 when unreadable.
double rssMiB(qint64 pid);

// The slope of the least-squares line through the points (x in minutes, y in MiB), in MiB per
// hour; 0 with fewer than two distinct x.
double growthPerHour(const QList<QPointF>& minutesAndMiB);

} // namespace bench
