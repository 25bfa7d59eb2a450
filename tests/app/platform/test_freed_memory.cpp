#include "app/platform/freed_memory.h"

#include <QFile>
#include <QLibrary>
#include <QTest>

using namespace qemi;

namespace {

// The resident kilobytes of each library's first part, by path, from /proc/self/smaps.
QMap<QByteArray, qint64> residentTables() {
    QFile smaps("/proc/self/smaps");
    if (!smaps.open(QIODevice::ReadOnly)) {
        return {};
    }
    QMap<QByteArray, qint64> resident;
    QByteArray current;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[0].contains('-')) {
            current = isLoadTimeTable(fields[1], fields[2], fields[5]) ? fields[5] : QByteArray();
        } else if (!current.isEmpty() && fields.value(0) == "Rss:") {
            resident[current] += fields.value(1).toLongLong();
        }
    }
    return resident;
}

} // namespace

// The libraries' load-time tables go back to the system once start-up is over: only those
// (read-only, private, the start of a library's file), and the program goes on using its
// libraries afterwards.
class TestFreedMemory : public QObject {
    Q_OBJECT

private slots:
    void whichMappings_data() {
        QTest::addColumn<QByteArray>("perms");
        QTest::addColumn<QByteArray>("offset");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("table");
        const QByteArray lib = "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2";
        QTest::newRow("a library's first part")
            << QByteArray("r--p") << QByteArray("00000000") << lib << true;
        QTest::newRow("a plugin") << QByteArray("r--p") << QByteArray("00000000")
                                  << QByteArray("/usr/lib/qt6/plugins/imageformats/libqsvg.so")
                                  << true;
        QTest::newRow("its code") << QByteArray("r-xp") << QByteArray("00000000") << lib << false;
        QTest::newRow("relocated data")
            << QByteArray("r--p") << QByteArray("08e28000") << lib << false;
        QTest::newRow("writable") << QByteArray("rw-p") << QByteArray("00000000") << lib << false;
        QTest::newRow("shared") << QByteArray("r--s") << QByteArray("00000000") << lib << false;
        QTest::newRow("the heap") << QByteArray("r--p") << QByteArray("00000000")
                                  << QByteArray("[heap]") << false;
        QTest::newRow("a data file") << QByteArray("r--p") << QByteArray("00000000")
                                     << QByteArray("/usr/share/fonts/a.ttf") << false;
        QTest::newRow("a file named like one") << QByteArray("r--p") << QByteArray("00000000")
                                               << QByteArray("/tmp/notes.sod") << false;
    }
    void whichMappings() {
        QFETCH(QByteArray, perms);
        QFETCH(QByteArray, offset);
        QFETCH(QByteArray, path);
        QFETCH(bool, table);
        QCOMPARE(isLoadTimeTable(perms, offset, path), table);
    }

    void tablesGoAndLibrariesStillWork() {
        const QMap<QByteArray, qint64> before = residentTables();
        qint64 total = 0;
        for (qint64 kib : before) {
            total += kib;
        }
        QVERIFY2(total > 1024, qPrintable(QString::number(total)));
        QVERIFY(returnLoadTimeTables() > 0);
        const QMap<QByteArray, qint64> after = residentTables();
        qint64 left = 0;
        for (qint64 kib : after) {
            left += kib;
        }
        qInfo() << "load-time tables resident:" << total << "KiB before," << left << "KiB after";
        QVERIFY2(left < total / 2, qPrintable(QString::number(left)));
        // Symbols are looked up again from the files: a library loaded now, and one of ours.
        QLibrary ssl("ssl", 3);
        QVERIFY2(ssl.load(), qPrintable(ssl.errorString()));
        QVERIFY(ssl.resolve("OPENSSL_init_ssl"));
        QVERIFY(QLibrary::resolve("Qt6Core", 6, "qVersion"));
    }
};

QTEST_GUILESS_MAIN(TestFreedMemory)
#include "test_freed_memory.moc"
