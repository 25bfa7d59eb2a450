#include "app/platform/freed_memory.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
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

    // A library only this process maps (a copy of the system's zstd under a name of its own):
    // its tables are resident once loaded, gone after the return, and its symbols are still
    // found and its code still runs. (Pages another process maps too are the system's to keep:
    // the test suites run side by side share the program's own libraries.)
    void tablesGoAndLibrariesStillWork() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString copy = folder.filePath("libqemi-private-copy.so");
        QVERIFY(QFile::copy("/usr/lib/x86_64-linux-gnu/libzstd.so.1", copy));
        QLibrary library(copy);
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        const QByteArray path = QFileInfo(copy).canonicalFilePath().toUtf8();
        QVERIFY(residentTables().value(path) > 0);

        qint64 total = 0;
        for (qint64 kib : residentTables()) {
            total += kib;
        }
        QVERIFY(returnLoadTimeTables() > 0);
        qint64 left = 0;
        for (qint64 kib : residentTables()) {
            left += kib;
        }
        qInfo() << "load-time tables resident:" << total << "KiB before," << left << "KiB after";
        QCOMPARE(residentTables().value(path), 0);

        using Version = unsigned (*)();
        const auto version = reinterpret_cast<Version>(library.resolve("ZSTD_versionNumber"));
        QVERIFY(version);
        QVERIFY(version() >= 10000);
        QVERIFY(QLibrary::resolve("Qt6Core", 6, "qVersion"));
    }
};

QTEST_GUILESS_MAIN(TestFreedMemory)
#include "test_freed_memory.moc"
