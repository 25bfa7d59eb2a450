/*
 * Checks how a saved file gets its name and reaches the disk at three levels: SaveName and
 * SaveRule called directly, DownloadManager fetching from a LocalPortal, and the catalogue's
 * downloadFileByUrl with its toasts. The portal starts once in initTestCase and serves the whole
 * class, while init wipes its faults, request log and toasts so that exact counts hold for each
 * data row. Most tests act on a fresh temporary folder and then compare its complete listing,
 * which shows leftovers as well as wrong names. The portal address in AppSettings is shared by the
 * whole process, so a test that changes it has to put it back.
 */
#include "app/common/download/download_manager.h"
#include "app/common/download/save_rule.h"
#include "app/modules/widgets/toast_model.h"
#include "home_fixture.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

// Needed for Fault to be a column type: addColumn and QFETCH look the type up in Qt's meta-type
// system. The macro has to stand at global scope.
Q_DECLARE_METATYPE(Fault)

using namespace qemi;

// The one rule by which files are saved, the download manager that uses it, and the notes
// download of the video screen with its toasts.
class TestSaveRule : public QObject {
    Q_OBJECT

    LocalPortal m_portal;

    // Hidden files are listed too, so a leftover dot file fails an exact comparison. The order is
    // by character code: "(" sorts before ".", which puts "report(1).pdf" ahead of "report.pdf" in
    // expected lists. A folder that does not exist gives an empty list.
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    // The content "old" is the mark takenNames reads back to prove that an existing file was not
    // overwritten. A failing QVERIFY returns from this helper, not from the test that called it.
    static void touch(const QString& path) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString notesAddress(const QString& file = "week1-html-notes.pdf") const {
        return m_portal.baseUrl().toString() + "/media/notes/" + file;
    }
    // Reads the portal's own copy as the reference. An unreadable file gives an empty array, which
    // then differs from any non-empty download.
    QByteArray notesBytes() const {
        QFile f(m_portal.mediaDir() + "/notes/week1-html-notes.pdf");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs one download to its end.
    Download::Result fetch(const QUrl& url, const QString& folder, const SaveName& name,
                           int* progressReports = nullptr) {
        // The manager is a temporary that dies at the end of this statement, while the Download
        // lives on. The download also deletes itself after its end, so d must not be used once the
        // wait below is over.
        Download* d = DownloadManager().download(url, folder, name);
        QSignalSpy progress(d, &Download::progress);
        Download::Result result;
        bool done = false;
        d->then(this, [&](const Download::Result& r) {
            result = r;
            done = true;
        });
        // Waiting runs the event loop, which the transfer needs to advance. A timeout only warns,
        // and the caller then gets the default-constructed Result.
        if (!QTest::qWaitFor([&] { return done; }, 20000)) {
            qWarning() << "the download did not finish";
        }
        // The spy keeps its own record of the signals, so it can be read although its sender may
        // be gone.
        if (progressReports) {
            *progressReports = static_cast<int>(progress.size());
        }
        return result;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
    }
    // Without this a fault set for one data row would hit the next, and checks for exactly one
    // request or one toast would count those of earlier rows.
    void init() {
        m_portal.clearFaults();
        m_portal.clearRequests();
        ToastModel::instance().clear();
    }
    void cleanupTestCase() { qemi::test::resetAppState(); }

    // Names from the portal stay plain names inside the folder.
    void fileNames_data() {
        // The number n is what fileName gets: 0 asks for the plain name, and 1 or more puts "(n)"
        // before the extension.
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "notes.pdf" << 0 << "notes.pdf";
        QTest::newRow("first taken") << "notes.pdf" << 1 << "notes(1).pdf";
        QTest::newRow("second taken") << "notes.pdf" << 2 << "notes(2).pdf";
        // The last dot splits base from extension, so the number lands after "week1.notes" and not
        // after "week1".
        QTest::newRow("two dots") << "week1.notes.pdf" << 1 << "week1.notes(1).pdf";
        QTest::newRow("no extension") << "README" << 1 << "README(1)";
        QTest::newRow("empty base") << ".pdf" << 0 << "download.pdf";
        QTest::newRow("empty base taken") << ".pdf" << 1 << "download(1).pdf";
        // Split at its last dot, this name has an empty base and the extension "bash_profile". The
        // empty base becomes "download", so the result is no longer a hidden file.
        QTest::newRow("hidden file") << ".bash_profile" << 0 << "download.bash_profile";
        // Here the base is ".notes", which is not empty. Its leading dot turns into an underscore,
        // and the number follows the base.
        QTest::newRow("hidden base") << ".notes.pdf" << 1 << "_notes(1).pdf";
        // The override character makes the rest read backwards, so the raw name would be displayed
        // as "notesexe.pdf" while really ending in ".exe". An underscore in its place shows the
        // true order.
        QTest::newRow("right-to-left override") << "notes\u202Efdp.exe" << 0 << "notes_fdp.exe";
        QTest::newRow("zero-width joiner") << "a\u200Db.pdf" << 0 << "a_b.pdf";
        QTest::newRow("C1 control") << "a\u0085b.pdf" << 0 << "a_b.pdf";
        QTest::newRow("parent step") << ".." << 0 << "download";
        QTest::newRow("current folder") << "." << 0 << "download";
        QTest::newRow("empty") << "" << 0 << "download";
        // Separators are replaced, not used to cut the name. The base "..\..\evil" gives "_" for
        // its leading dot, keeps the next dot, gives "_" for the backslash, keeps "..", and gives
        // "_" for the second backslash.
        QTest::newRow("backslashes") << "..\\..\\evil.exe" << 0 << "_._.._evil.exe";
        QTest::newRow("slashes") << "../../etc/passwd" << 0 << "_._.._etc_passwd";
        QTest::newRow("drive") << "C:\\Windows\\x.dll" << 0 << "C__Windows_x.dll";
        // The extension is cleaned as well as the base.
        QTest::newRow("colon in extension") << "a.b:c" << 0 << "a.b_c";
        QTest::newRow("reserved") << "a<b>|?*\".txt" << 0 << "a_b_____.txt";
        QTest::newRow("device name") << "CON.pdf" << 0 << "_CON.pdf";
        // Windows reserves device names whatever extension follows. The text before the first dot
        // counts here, although the base proper is "nul.tar".
        QTest::newRow("device name, two dots") << "nul.tar.gz" << 0 << "_nul.tar.gz";
        QTest::newRow("device name, no extension") << "com1" << 1 << "_com1(1)";
        // Case and a space before the dot do not hide a device name. The space itself stays in the
        // result.
        QTest::newRow("device name with a space") << "Lpt9 .txt" << 0 << "_Lpt9 .txt";
        QTest::newRow("not a device name") << "COM10.txt" << 0 << "COM10.txt";
        // Windows drops dots and spaces at the end of a name, so they are removed here first, in
        // any mixture.
        QTest::newRow("trailing dot and space") << "report.pdf. " << 0 << "report.pdf";
        QTest::newRow("trailing dots") << "report..." << 0 << "report";
        QTest::newRow("shortcut") << "syllabus.lnk" << 0 << "syllabus.lnk.download";
        // The extra ".download" comes last, while the number still goes before the original
        // extension. The type is matched without regard to case, and the original spelling is
        // kept.
        QTest::newRow("internet shortcut taken") << "notes.URL" << 1 << "notes(1).URL.download";
        QTest::newRow("shell command") << "a.scf" << 0 << "a.scf.download";
        QTest::newRow("library") << "x.library-ms" << 0 << "x.library-ms.download";
        QTest::newRow("search") << "x.Search-ms " << 0 << "x.Search-ms.download";
        QTest::newRow("folder settings") << "Desktop.ini" << 0 << "Desktop.ini.download";
        // The complete name "desktop.ini" is what matters for the row above; with a further
        // extension the file is left alone.
        QTest::newRow("settings of another name") << "desktop.ini.txt" << 0 << "desktop.ini.txt";
    }
    void fileNames() {
        QFETCH(QString, given);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(SaveName::fromFileName(given).fileName(n), expected);
    }

    void nameFromAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "https://p.example/media/notes/a.pdf"
                               << "a.pdf";
        // The query holds a slash, so cutting the whole address at its last slash would give "2"
        // instead of the file name.
        QTest::newRow("query dropped") << "https://p.example/n/a.pdf?x=1/2"
                                       << "a.pdf";
        // A decoded backslash is no separator in a URL path, so the whole "..\..\x.pdf" is the
        // name and SaveName's cleaning has to deal with it.
        QTest::newRow("encoded backslash") << "https://p.example/n/..%5C..%5Cx.pdf"
                                           << "_._.._x.pdf";
        // A decoded slash does separate: what follows the last one is the name, and the steps
        // upwards are dropped.
        QTest::newRow("encoded slash") << "https://p.example/n/..%2F..%2Fx.pdf"
                                       << "x.pdf";
        QTest::newRow("folder") << "https://p.example/n/"
                                << "download";
        QTest::newRow("spaces") << "https://p.example/n/my%20notes.pdf"
                                << "my notes.pdf";
    }
    void nameFromAddress() {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(DownloadManager::nameFromAddress(QUrl(address)).fileName(), expected);
    }

    // "(n)" takes the first free number; a taken name is never overwritten.
    // A result asked for once the download has ended is delivered even though the download is
    // gone by the time the call arrives.
    void resultAskedForAfterTheEnd() {
        QTemporaryDir dir;
        Download* d = DownloadManager().download(QUrl(notesAddress()), dir.path(), {"n", "pdf"});
        QPointer<Download> alive = d;
        QObject context;
        std::optional<Download::Result> late;
        // The second request for the result is made from inside the finished signal, when the
        // outcome is already settled. Passing context ties both callbacks to this test's lifetime.
        connect(d, &Download::finished, &context,
                [&] { d->then(&context, [&](const Download::Result& r) { late = r; }); });
        QTRY_VERIFY_WITH_TIMEOUT(late.has_value(), 20000);
        // Nothing in this test deletes d. The null QPointer shows that the download removed
        // itself, which is why callers must not hold on to the raw pointer.
        QVERIFY(!alive);
        QVERIFY(late->ok);
        QCOMPARE(QFileInfo(late->path).fileName(), QString("n.pdf"));
    }

    // The lists under "after" must be in the order entries() returns, numbered names before the
    // plain one.
    void takenNames_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("three saves")
            << QStringList{} << 3 << QStringList{"report(1).pdf", "report(2).pdf", "report.pdf"};
        // The plain name is tried before any number, so a taken "(1)" does not matter while
        // "report.pdf" is free.
        QTest::newRow("only (1) taken")
            << QStringList{"report(1).pdf"} << 1 << QStringList{"report(1).pdf", "report.pdf"};
        // The lowest free number wins: 1 fills the gap, not 3 after the highest.
        QTest::newRow("gap at (1)") << QStringList{"report.pdf", "report(2).pdf"} << 1
                                    << QStringList{"report(1).pdf", "report(2).pdf", "report.pdf"};
    }
    // A link at the chosen name is a taken name even when it points nowhere: the file is saved
    // beside it, and nothing is written where the link points.
    void danglingLinkIsTaken() {
        QTemporaryDir dir;
        // The folder "elsewhere" is never created, so the link made from this path points nowhere.
        const QString target = dir.filePath("elsewhere/report.pdf");
        QVERIFY(QFile::link(target, dir.filePath("report.pdf")));
        // An ordinary existence check follows the link and reports nothing there, so the rule has
        // to notice the link itself to move on to "(1)".
        const QString path = SaveRule::saveBytes(dir.path(), {"report", "pdf"}, "new");
        QCOMPARE(QFileInfo(path).fileName(), QString("report(1).pdf"));
        QVERIFY(QFileInfo(dir.filePath("report.pdf")).isSymLink());
        QVERIFY(!QFileInfo::exists(target));
        // The link holds the plain name and the file just saved holds "(1)", which leaves "(2)" as
        // the next free path.
        QCOMPARE(SaveRule::freePath(dir.path(), {"report", "pdf"}), dir.filePath("report(2).pdf"));
    }

    void takenNames() {
        QFETCH(QStringList, existing);
        QFETCH(int, saves);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        for (const QString& name : existing) {
            touch(dir.filePath(name));
        }
        for (int i = 0; i < saves; ++i) {
            const QString path = SaveRule::saveBytes(dir.path(), {"report", "pdf"}, "new");
            // Canonical paths are compared because the temporary folder may itself be reached
            // through a symbolic link.
            QCOMPARE(QFileInfo(path).dir().canonicalPath(), QDir(dir.path()).canonicalPath());
        }
        QCOMPARE(entries(dir.path()), after);
        for (const QString& name : existing) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old"));
        }
    }

    void downloadSavesTheWholeFile() {
        QTemporaryDir dir;
        int progressReports = 0;
        // The "Documents" folder does not exist yet in the fresh temporary directory, so success
        // also means that the download created it.
        const Download::Result result =
            fetch(QUrl(notesAddress()), dir.path() + "/Documents",
                  SaveName::fromFileName("week1-html-notes.pdf"), &progressReports);
        QVERIFY2(result.ok, qPrintable(result.errorText));
        QCOMPARE(result.path, dir.path() + "/Documents/week1-html-notes.pdf");
        QCOMPARE(entries(dir.path() + "/Documents"), QStringList{"week1-html-notes.pdf"});
        QFile f(result.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), notesBytes());
        QVERIFY(progressReports >= 1);
        // One request for the whole file: no second fetch, no retry (which headers go where is
        // credentialsOnlyToThePortal's check).
        const QList<RecordedRequest> sent = m_portal.requests("/media/notes/week1-html-notes.pdf");
        QCOMPARE(sent.size(), 1);
    }

    // A download that fails at any point leaves nothing in the folder.
    void failedDownloadLeavesNothing_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("address");
        QTest::newRow("not found") << Fault() << "nothing-here.pdf";
        QTest::newRow("status 500") << Fault::httpStatus(500) << "week1-html-notes.pdf";
        QTest::newRow("dropped half-way") << Fault::dropConnection() << "week1-html-notes.pdf";
        QTest::newRow("plain http elsewhere") << Fault() << "http://files.example/a.pdf";
    }
    void failedDownloadLeavesNothing() {
        QFETCH(Fault, fault);
        QFETCH(QString, address);
        // Rows with a default Fault run against the portal's normal behaviour. A new row whose
        // fault sets neither status nor drop would be run without that fault.
        if (fault.status || fault.drop) {
            m_portal.setFault("/media/notes/week1-html-notes.pdf", fault);
        }
        QTemporaryDir dir;
        // An address that begins with "http" is used as it stands; anything else is a file name
        // under the portal's notes path.
        const QUrl url(address.startsWith("http") ? address : notesAddress(address));
        const Download::Result result =
            fetch(url, dir.path(), DownloadManager::nameFromAddress(url));
        QVERIFY(!result.ok);
        QVERIFY(!result.errorText.isEmpty());
        QCOMPARE(entries(dir.path()), QStringList{});
    }

    void abortLeavesNothing() {
        m_portal.setFault("/media/notes/week1-html-notes.pdf", Fault::delay(2000));
        QTemporaryDir dir;
        Download* d = DownloadManager().download(QUrl(notesAddress()), dir.path(), {"a", "pdf"});
        QSignalSpy finished(d, &Download::finished);
        // Waiting until the portal has the request makes abort() hit a transfer in progress; the
        // two-second delay keeps the answer from arriving first.
        QTRY_COMPARE(m_portal.requests("/media/notes/week1-html-notes.pdf").size(), 1);
        d->abort();
        // No event loop runs between abort() and this check, so finished has to be emitted inside
        // abort() itself, exactly once.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(entries(dir.path()), QStringList{});
    }

    // The session's headers go to the portal's own origin only.
    void credentialsOnlyToThePortal() {
        QTemporaryDir dir;
        const QString token = m_portal.issueToken();
        Storage::saveValue(token);
        QVERIFY(fetch(QUrl(notesAddress()), dir.path(), {"a", "pdf"}).ok);
        // The file still comes from the local portal, but with another address in the settings
        // that same server now counts as a foreign origin.
        AppSettings::instance().setPortalUrl("https://portal.example");
        QVERIFY(fetch(QUrl(notesAddress()), dir.path(), {"b", "pdf"}).ok);
        // Settings and storage are restored before the log is examined, so a failed check below
        // does not leave them changed for later tests.
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        Storage::clearStorage();
        const QList<RecordedRequest> sent = m_portal.requests("/media/notes/week1-html-notes.pdf");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).header("authorization"), "Bearer " + token.toUtf8());
        QVERIFY(sent.at(0).hasHeader("hardware-id"));
        QVERIFY(!sent.at(1).hasHeader("authorization"));
        QVERIFY(!sent.at(1).hasHeader("hardware-id"));
    }

    // The notes download of the video screen: no toast at hand-over; the success toast once the
    // file is complete, the error toast when it fails; the progress while it runs.
    void notesDownloadToasts_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("complete") << false;
        QTest::newRow("fails") << true;
    }
    void notesDownloadToasts() {
        QFETCH(bool, fails);
        HomeController* home = qemi::test::startHome(m_portal);
        // The 300 ms delay gives the successful row a visible running phase.
        Fault slow = fails ? Fault::dropConnection() : Fault::delay(300);
        m_portal.setFault("/media/notes/week1-html-notes.pdf", slow);
        const QString documents = home->catalogue()->documentsPath();
        // This guard must stay ahead of the removal: QDir takes an empty path as the current
        // directory, which removeRecursively would then delete.
        QVERIFY(!documents.isEmpty());
        // A file left by an earlier run would push the new one to "(1)" and break the exact
        // listing at the end.
        QDir(documents).removeRecursively();
        QSignalSpy downloading(home->catalogue(), &VideoCatalogueController::isDownloadingChanged);
        home->catalogue()->downloadFileByUrl(notesAddress());
        QVERIFY(home->catalogue()->isDownloading());
        QCOMPARE(ToastModel::instance().rowCount(), 0);
        home->catalogue()->downloadFileByUrl(notesAddress()); // ignored while one runs
        QTRY_VERIFY(!home->catalogue()->isDownloading());
        // One change to running and one back. The ignored second call adds none.
        QCOMPARE(downloading.size(), 2);
        QCOMPARE(ToastModel::instance().rowCount(), 1);
        QCOMPARE(ToastModel::instance().titleAt(0),
                 fails ? QString("We can not download this file at the moment, please try "
                                 "again later.")
                       : QString("Your file has been downloaded, Please find them in your "
                                 "Documents."));
        QCOMPARE(ToastModel::instance()
                     .data(ToastModel::instance().index(0), ToastModel::KindRole)
                     .toInt(),
                 int(fails ? ToastModel::Error : ToastModel::Success));
        QCOMPARE(entries(documents), fails ? QStringList{} : QStringList{"week1-html-notes.pdf"});
        QCOMPARE(m_portal.requests("/media/notes/week1-html-notes.pdf").size(), 1);
    }
};

// The class with Q_OBJECT lives in this .cpp file, so the generated moc code has to be included
// after it.
QEMI_TEST_MAIN(TestSaveRule)
#include "test_save_rule.moc"
