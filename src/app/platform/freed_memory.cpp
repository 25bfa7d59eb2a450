/*
 * Gives memory back by trimming the C library's heap and by advising the kernel to page out the
 * read-only heads of mapped libraries. returnFreedMemorySoon() only arms one shared timer; when it
 * fires, the heap is trimmed under glibc, then returnLoadTimeTables() parses each line of
 * /proc/self/maps with mappingOf() and advises on those isLoadTimeTable() accepts.
 */
#include "app/platform/freed_memory.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace qemi {

namespace {

// A line of /proc/self/maps: "START-END PERMS OFFSET DEVICE INODE PATH".
struct Mapping {
    quintptr start = 0;
    quintptr end = 0;
    QByteArray perms;
    QByteArray offset;
    QByteArray path;
};

std::optional<Mapping> mappingOf(const QByteArray& line) {
    // simplified() collapses the padding before the path, so a mapping with a path splits into six
    // fields; an anonymous one gives five and is refused.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 6) {
        return std::nullopt;
    }
    const QList<QByteArray> range = fields[0].split('-');
    bool startOk = false;
    bool endOk = false;
    Mapping mapping;
    // value() yields an empty array when the dash is missing, so the conversion fails instead of
    // indexing out of range. "1000-3000" gives a length of 0x2000, 8192 bytes.
    mapping.start = quintptr(range.value(0).toULongLong(&startOk, 16));
    mapping.end = quintptr(range.value(1).toULongLong(&endOk, 16));
    if (!startOk || !endOk || mapping.end <= mapping.start) {
        return std::nullopt;
    }
    mapping.perms = fields[1];
    mapping.offset = fields[2];
    mapping.path = fields[5];
    return mapping;
}

} // namespace

bool isLoadTimeTable(const QByteArray& perms, const QByteArray& offset, const QByteArray& path) {
    bool ok = false;
    // An unreadable offset also converts to 0, so ok has to be tested after the conversion that
    // sets it.
    return perms == "r--p" && offset.toULongLong(&ok, 16) == 0 && ok && path.startsWith('/') &&
           (path.endsWith(".so") || path.contains(".so."));
}

qint64 returnLoadTimeTables() {
#if defined(Q_OS_LINUX) && defined(MADV_PAGEOUT)
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // Read whole first: the advice below must not act on a list that changes while it is read.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    qint64 advised = 0;
    for (const QByteArray& line : lines) {
        const std::optional<Mapping> mapping = mappingOf(line);
        if (!mapping || !isLoadTimeTable(mapping->perms, mapping->offset, mapping->path)) {
            continue;
        }
        // Reclaiming never loses data: a page read again comes back from the library's file.
        if (::madvise(reinterpret_cast<void*>(mapping->start), mapping->end - mapping->start,
                      MADV_PAGEOUT) == 0) {
            // Counts the length of ranges the kernel took the advice for, not pages actually
            // reclaimed.
            advised += qint64(mapping->end - mapping->start);
        }
    }
    return advised;
#else
    return 0;
#endif
}

void returnFreedMemorySoon(int delayMs) {
    // The application object owns the timer; QPointer turns null when it is destroyed with its
    // owner, so no dangling pointer is used.
    static QPointer<QTimer> timer;
    if (!QCoreApplication::instance())
        return;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            returnLoadTimeTables();
        });
    }
    // Starting a running timer restarts it: calls at 0 and 1500 ms with a delay of 2000 give one
    // return at 3500 ms.
    timer->start(delayMs);
}

} // namespace qemi
