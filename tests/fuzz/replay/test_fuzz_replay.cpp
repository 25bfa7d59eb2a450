// Replays every input of the fuzz corpora and of the crash folder through the harness it
// belongs to, in the normal build: each crash the fuzzers ever found stays fixed, and every seed
// still keeps the harnesses' rules.
#include "harnesses/fuzz_harness.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#ifndef QEMI_FUZZ_DIR
#error "QEMI_FUZZ_DIR names the tests/fuzz folder"
#endif

namespace {

struct Named {
    const char* name;
    qemi::fuzz::Entry entry;
};

#define QEMI_FUZZ_NAMED(name, function) Named{#name, &qemi::fuzz::function},
const Named kHarnesses[] = {QEMI_FUZZ_HARNESSES(QEMI_FUZZ_NAMED)};
#undef QEMI_FUZZ_NAMED

// The input files of one harness under folder (corpus or crashes).
QStringList inputsOf(const QString& folder, const QString& harness) {
    QStringList files;
    QDirIterator it(QStringLiteral(QEMI_FUZZ_DIR "/") + folder + QLatin1Char('/') + harness,
                    QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("/.gitkeep"))) {
            files.append(path);
        }
    }
    files.sort();
    return files;
}

} // namespace

class TestFuzzReplay : public QObject {
    Q_OBJECT
private slots:
    void replay_data() {
        QTest::addColumn<int>("harness");
        QTest::addColumn<QStringList>("files");
        for (int i = 0; i < int(std::size(kHarnesses)); ++i) {
            const QString name = QString::fromLatin1(kHarnesses[i].name);
            QTest::newRow(kHarnesses[i].name) << i
                                              << (inputsOf(QStringLiteral("crashes"), name) +
                                                  inputsOf(QStringLiteral("corpus"), name));
        }
    }

    // Every harness has seeds, and each input of its folders runs through it with every rule
    // kept (a broken rule or a sanitizer report stops the test at that file).
    void replay() {
        QFETCH(int, harness);
        QFETCH(QStringList, files);
        QVERIFY2(!files.isEmpty(), "a harness without seeds");
        for (const QString& path : files) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray bytes = file.readAll();
            // Named before it runs: a broken rule ends the process right after this line.
            qInfo().noquote() << "replaying" << path;
            kHarnesses[harness].entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      std::size_t(bytes.size()));
        }
    }

    // Inputs that are not in any corpus (the empty input, one byte) hold too.
    void shortInputs() {
        const std::uint8_t one[] = {0x01};
        for (const Named& h : kHarnesses) {
            h.entry(nullptr, 0);
            h.entry(one, 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "test_fuzz_replay.moc"
