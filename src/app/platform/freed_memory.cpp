#include "app/platform/freed_memory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qemi {

void returnFreedMemorySoon(int delayMs) {
#if defined(__GLIBC__)
    static QPointer<QTimer> timer;
    if (!QCoreApplication::instance())
        return;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
    }
    timer->start(delayMs);
#else
    Q_UNUSED(delayMs);
#endif
}

} // namespace qemi
