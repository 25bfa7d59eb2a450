/*
 * Reads a process's resident memory from procfs and, separately, turns timed samples into an
 * hourly growth rate.
 */
#include "memory_figures.h"

#include <QFile>

namespace bench {

double rssMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // The kernel pads the number and gives it in kB, so 20480 becomes 20.0.
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return -1;
}

double growthPerHour(const QList<QPointF>& points) {
    const double n = points.size();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const QPointF& p : points) {
        sx += p.x();
        sy += p.y();
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
    }
    // Zero when all x are equal, which would divide by zero below.
    const double denominator = n * sxx - sx * sx;
    if (n < 2 || denominator <= 0) {
        return 0;
    }
    // Points (0, 100) and (1, 101) give 1 / 1 * 60 = 60.
    return (n * sxy - sx * sy) / denominator * 60.0;
}

} // namespace bench
