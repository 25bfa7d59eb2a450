#include "app/common/download/save_rule.h"
#include "app/common/session/session.h"
#include "app/core/manual_timing.h"
#include "app/core/route_names.h"
#include "app/modules/documents/controllers/certificate_controller.h"
#include "app/modules/documents/controllers/course_notes_controller.h"
#include "app/modules/documents/controllers/files_controller.h"
#include "app/modules/widgets/image_fetch.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/image_printer.h"
#include "home_fixture.h"
#include "model_rows.h"
#include "recording_desktop.h"
#include "test_waits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace qemi;
using qemi::test::toastTitles;

Q_DECLARE_METATYPE(Fault)

namespace {

const QString kDownloaded = "Your file has been downloaded, Please find them in your Documents.";
const QString kNotDownloaded =
    "We can not download this file at the moment, please try again later.";

// The seeded files: the handbook, and the file named only by its type whose token needs
// encoding.
constexpr qint64 kHandbook = 801;
const QString kHandbookToken = "uf-7c1d2e90a4";
constexpr qint64 kUnnamed = 807;
const QString kUnnamedToken = "tok+A/b=c~d_e.f-g";

const QString kCertificateImage = "/media/certificates/certificate-1207.png";

// The bytes of a picture in that format.
QByteArray encoded(const char* format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The box of the page's drawn pixels (any channel darker than almost white).
QRect drawnBox(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = line[x];
            if (qRed(c) < 250 || qGreen(c) < 250 || qBlue(c) < 250) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The mean difference per channel (0-255) of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

// The files, course-notes and certificate controllers against the local portal, with the clock
// in the test's hands.
class TestDocumentsControllers : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    std::unique_ptr<ManualTiming> m_timing;
    std::unique_ptr<QTemporaryDir> m_documents;

    int requests(const QString& path) const {
        return static_cast<int>(m_portal.requests(path).size());
    }
    QStringList saved() const {
        return QDir(m_documents->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // A files controller built as its page builds it, with the Documents folder of the test.
    FilesController* files() {
        auto* controller = Registry::instance().put(new FilesController);
        controller->setDocumentsPath(m_documents->path());
        QSignalSpy fetched(controller, &FilesController::fetched);
        if (!fetched.wait(10000)) {
            return nullptr;
        }
        return controller;
    }
    // The portal lists one certificate of that file name whose image is the seeded one.
    void listCertificate(const QString& fileName) {
        const QJsonObject certificate{
            {"id", 1},
            {"file_name", fileName},
            {"download_token", "ct-1"},
            {"file_path", m_portal.baseUrl().toString() + kCertificateImage},
            {"type", "png"}};
        m_portal.setFault("/api/users/certificates",
                          Fault::withValue("data", QJsonArray{certificate}));
    }
    CertificateController* certificate() {
        auto* c = Registry::instance().put(new CertificateController);
        if (!QTest::qWaitFor([c] { return c->content() == CertificateController::Image; }, 10000)) {
            return nullptr;
        }
        return c;
    }
    // What the certificate page's image does: fetches the picture with the page's headers.
    bool showImage(CertificateController* c) {
        ImageFetch* fetch = ImageFetch::fetch(c->imageAddress(), c->imageHeaders());
        QSignalSpy finished(fetch, &ImageFetch::finished);
        return finished.wait(10000) &&
               ImageFetch::cachedBytes(c->imageAddress(), c->imageHeaders()).has_value();
    }
    static QString saveAndWait(CertificateController* c) {
        QSignalSpy saved(c, &CertificateController::saved);
        c->saveCertificate();
        if (saved.isEmpty() && !saved.wait(10000)) {
            return QStringLiteral("(no answer)");
        }
        return saved.first().first().toString();
    }
    QByteArray served() const {
        QFile file(m_portal.mediaDir() + "/certificates/certificate-1207.png");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool download(FilesController* c, qint64 id, const QString& token, const QString& name,
                  const QString& type) {
        QSignalSpy done(c, &FilesController::downloaded);
        QSignalSpy failed(c, &FilesController::downloadFailed);
        c->downloadFiles(id, token, name, type);
        return QTest::qWaitFor([&] { return done.size() + failed.size() > 0; }, 10000) &&
               done.size() == 1;
    }

private slots:
    void init() {
        m_timing = std::make_unique<ManualTiming>(QDateTime::currentMSecsSinceEpoch());
        test::startHome(m_portal, m_timing.get());
        QVERIFY(test::waitForNetworkIdle());
        m_documents = std::make_unique<QTemporaryDir>();
        // The certificate goes into the student's Documents folder: empty for each test.
        QVERIFY(QDir(SaveRule::documentsFolder()).removeRecursively());
        SaveRule::documentsFolder();
        m_portal.clearRequests();
    }
    void cleanup() {
        ImagePrinter::setAutomaticAnswer({});
        test::resetAppState();
    }
    void initTestCase() { QVERIFY(m_portal.listen()); }

    // The page's list in the received order; a null name reads as empty.
    void listOfFiles() {
        FilesController* c = files();
        QVERIFY(c);
        QVERIFY(c->hasFiles());
        QList<qint64> ids;
        const QVariantList rows = test::modelRows(c->fileList());
        for (const QVariant& row : rows) {
            ids << row.toMap().value("fileId").toLongLong();
        }
        QCOMPARE(ids, (QList<qint64>{801, 802, 803, 804, 805, 806, 807}));
        const QVariantMap unnamed = rows.last().toMap();
        QCOMPARE(unnamed.value("fileName").toString(), QString());
        QCOMPARE(unnamed.value("icon").toString(), QString("doc_icon.png"));
        QCOMPARE(unnamed.value("date").toString(), QString("05 Mar 24"));
        QCOMPARE(rows.at(2).toMap().value("icon").toString(), QString("gallery_icon.png"));
    }

    // A list that cannot be read shows the empty state, without a message.
    void failedList_data() {
        QTest::addColumn<Fault>("fault");
        QTest::newRow("status 500") << Fault::httpStatus(500);
        QTest::newRow("no message") << Fault::withoutKey("message");
        QTest::newRow("number as name") << Fault::withValue("data.2.file_name", 3);
        QTest::newRow("not JSON") << Fault::malformedBody();
    }
    void failedList() {
        QFETCH(Fault, fault);
        m_portal.setFault("/api/users/files", fault);
        FilesController* c = files();
        QVERIFY(c);
        QVERIFY(!c->hasFiles());
        QCOMPARE(c->fileList()->rowCount(), 0);
        QVERIFY(!c->isLoading());
        QVERIFY(toastTitles().isEmpty());
    }

    // The token reaches the portal as it was given, percent-encoded in the query; the file
    // named only by its type is saved as "download.pdf", never as the hidden ".pdf".
    void tokenOnTheWireAndEmptyName() {
        FilesController* c = files();
        QVERIFY(c);
        QSignalSpy changes(c, &FilesController::updated);
        QVERIFY(download(c, kUnnamed, kUnnamedToken, QString(), "pdf"));
        const QList<RecordedRequest> sent = m_portal.requests("/api/users/files/download");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.query(QUrl::FullyEncoded),
                 QString("token=tok%2BA%2Fb%3Dc~d_e.f-g"));
        QCOMPARE(sent.first().query.queryItemValue("token", QUrl::FullyDecoded), kUnnamedToken);
        QCOMPARE(saved(), QStringList{"download.pdf"});
        QFile file(m_documents->filePath("download.pdf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        QCOMPARE(toastTitles(), QStringList{kDownloaded});
        // The row showed its indicator while the download ran, and none after.
        QVERIFY(changes.size() >= 2);
        QVERIFY(!c->isDownloading());
        QCOMPARE(c->downloadingFileId(), 0);
    }

    // The same file three times: the name, then (1) and (2).
    void repeatedDownloads() {
        FilesController* c = files();
        QVERIFY(c);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(download(c, kHandbook, kHandbookToken, "report", "pdf"));
        }
        QCOMPARE(saved(), (QStringList{"report(1).pdf", "report(2).pdf", "report.pdf"}));
        // Names from the portal stay inside the folder.
        QVERIFY(download(c, kHandbook, kHandbookToken, "../../evil", "pdf"));
        QVERIFY(download(c, kHandbook, kHandbookToken, "CON", "txt"));
        QVERIFY(saved().contains("_._.._evil.pdf"));
        QVERIFY(saved().contains("_CON.txt"));
    }

    // A download that fails shows the error toast and writes nothing; a refresh of the list
    // follows 3 seconds after the end, after a success as after a failure.
    void failedDownloadAndRefresh_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("ok");
        QTest::newRow("saved") << Fault() << true;
        QTest::newRow("status 500") << Fault::httpStatus(500) << false;
        QTest::newRow("dropped half-way") << Fault::dropConnection() << false;
    }
    void failedDownloadAndRefresh() {
        QFETCH(Fault, fault);
        QFETCH(bool, ok);
        FilesController* c = files();
        QVERIFY(c);
        if (fault.status || fault.drop) {
            m_portal.setFault("/api/users/files/download", fault);
        }
        QCOMPARE(download(c, kHandbook, kHandbookToken, "report", "pdf"), ok);
        QCOMPARE(toastTitles(), QStringList{ok ? kDownloaded : kNotDownloaded});
        QCOMPARE(saved(), ok ? QStringList{"report.pdf"} : QStringList{});
        QVERIFY(!c->isDownloading());
        const int before = requests("/api/users/files");
        m_timing->advance(FilesController::kRefreshDelayMs - 1);
        QVERIFY(test::waitForNetworkIdle()); // a refresh sent too early has arrived by now
        QCOMPARE(requests("/api/users/files"), before);
        QSignalSpy fetched(c, &FilesController::fetched);
        m_timing->advance(1);
        QVERIFY(c->isLoading()); // the page shows the indicator until the list is back
        QVERIFY(fetched.wait(10000));
        QCOMPARE(requests("/api/users/files"), before + 1);
    }

    // A download that arrives before the Documents folder is known waits for it.
    void downloadWaitsForTheFolder() {
        auto* c = new FilesController; // not initialised: no folder yet
        Registry::instance().put(c);
        c->setDocumentsPath(QString());
        QSignalSpy done(c, &FilesController::downloaded);
        c->downloadFiles(kHandbook, kHandbookToken, "early", "pdf");
        QTRY_VERIFY(requests("/api/users/files/download") == 1);
        QVERIFY(test::waitForNetworkIdle());
        QCoreApplication::processEvents();
        QCOMPARE(done.size(), 0);
        QVERIFY(c->isDownloading());
        QVERIFY(toastTitles().isEmpty());
        c->setDocumentsPath(m_documents->path());
        QCOMPARE(done.size(), 1);
        QCOMPARE(saved(), QStringList{"early.pdf"});
        QCOMPARE(toastTitles(), QStringList{kDownloaded});
    }

    // Two downloads: the indicator moves to the later row; the first to finish clears it.
    void secondDownloadMovesTheIndicator() {
        FilesController* c = files();
        QVERIFY(c);
        m_portal.setFault("/api/users/files/download", Fault::delay(300));
        QSignalSpy done(c, &FilesController::downloaded);
        c->downloadFiles(kHandbook, kHandbookToken, "one", "pdf");
        QCOMPARE(c->downloadingFileId(), kHandbook);
        c->downloadFiles(802, "uf-3b88f01c52", "two", "docx");
        QCOMPARE(c->downloadingFileId(), 802);
        QVERIFY(done.wait(10000));
        QVERIFY(!c->isDownloading());
        QTRY_COMPARE(done.size(), 2);
        QCOMPARE(saved(), (QStringList{"one.pdf", "two.docx"}));
    }

    // The session's end forgets the list and drops what was on its way.
    void sessionEnd() {
        FilesController* c = files();
        QVERIFY(c);
        m_portal.setFault("/api/users/files/download", Fault::delay(300));
        c->downloadFiles(kHandbook, kHandbookToken, "late", "pdf");
        Session::instance().end();
        QVERIFY(!c->hasFiles());
        QVERIFY(!c->isDownloading());
        QVERIFY(test::waitForNetworkIdle());
        m_timing->advance(FilesController::kRefreshDelayMs * 2);
        QCoreApplication::processEvents();
        QVERIFY(saved().isEmpty());
        QVERIFY(toastTitles().isEmpty());
    }

    // The notes list; a document lacking a key fails the whole list; "View" opens the viewer
    // that the document's type asks for.
    void courseNotes_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("count"); // -1: the error state
        QTest::newRow("seeded") << Fault() << 3;
        QTest::newRow("empty") << Fault::withValue("data", QJsonArray()) << 0;
        QTest::newRow("no description") << Fault::withoutKey("data.1.description") << -1;
        QTest::newRow("status 500") << Fault::httpStatus(500) << -1;
    }
    void courseNotes() {
        QFETCH(Fault, fault);
        QFETCH(int, count);
        m_portal.setFault("/api/document/files", fault);
        auto* c = Registry::instance().put(new CourseNotesController);
        QVERIFY(c->isLoading());
        QSignalSpy fetched(c, &CourseNotesController::fetched);
        QVERIFY(fetched.wait(10000));
        QVERIFY(!c->isLoading());
        QCOMPARE(c->hasError(), count < 0);
        QCOMPARE(c->documentList()->rowCount(), std::max(count, 0));
        if (count == 3) {
            QCOMPARE(
                test::modelRows(c->documentList()).first().toMap().value("viewLabel").toString(),
                QString("View PDF"));
            Navigator::instance().toNamed("/home");
            c->openDocument(1);
            QCOMPARE(c->selectedType(), QString("pptx"));
            QCOMPARE(Navigator::instance().currentRoute(), QString("/loadCourseNotes"));
            QCOMPARE(c->viewerScripts().size(), 2);
            QCOMPARE(QUrlQuery(c->viewerAddress()).queryItemValue("src", QUrl::FullyDecoded),
                     c->selectedFilePath());
            Navigator::instance().back();
            c->openDocument(0);
            QCOMPARE(Navigator::instance().currentRoute(), QString("/viewPdf"));
            QVERIFY(c->selectedFilePath().endsWith("/media/notes/week1-html-notes.pdf"));
        }
    }

    // Each documents section fetches again whenever it is shown again, never twice at once: a
    // first fetch that failed is mended by coming back, and what is on screen stays there while
    // a fresh answer loads.
    void fetchedAgainWhenShownAgain_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("firstRequests");
        QTest::newRow("files") << Routes::filesSubView << "/api/users/files" << 1;
        QTest::newRow("course notes") << Routes::courseNotes << "/api/document/files" << 1;
        // A new certificate controller asks twice (onInit and onReady).
        QTest::newRow("certificate") << Routes::certificateView << "/api/users/certificates" << 2;
    }
    void fetchedAgainWhenShownAgain() {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(int, firstRequests);
        Navigator& nav = Navigator::instance();
        const int home = Routes::homeNavigator;
        const QString away = Routes::homeSubView;
        // What the section's page shows: something received, or nothing (the failure state).
        const auto shows = [&route]() -> bool {
            if (route == Routes::filesSubView) {
                return Registry::instance().find<FilesController>()->hasFiles();
            }
            if (route == Routes::courseNotes) {
                return Registry::instance().find<CourseNotesController>()->hasDocuments();
            }
            return Registry::instance().find<CertificateController>()->content() ==
                   CertificateController::Image;
        };

        m_portal.setFault(path, Fault::httpStatus(500));
        nav.toNamed(route, home);
        QVERIFY(shows() == false); // builds the controller as its page does
        QTRY_COMPARE(requests(path), firstRequests);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(requests(path), firstRequests);
        QVERIFY(!shows());

        m_portal.clearFaults();
        nav.toNamed(away, home);
        nav.toNamed(route, home);
        QTRY_VERIFY(shows());
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(requests(path), firstRequests + 1);

        // Shown again while the answer is slow: the content stays; showing it once more while
        // that answer is on its way asks nothing.
        m_portal.setFault(path, Fault::delay(500));
        nav.toNamed(away, home);
        nav.toNamed(route, home);
        QTRY_COMPARE(requests(path), firstRequests + 2);
        QVERIFY(shows());
        nav.toNamed(away, home);
        nav.toNamed(route, home);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(requests(path), firstRequests + 2);
        QVERIFY(shows());

        // Uncovered again when the page above it goes: asked again.
        m_portal.clearFaults();
        nav.back(home);
        nav.back(home);
        QCOMPARE(nav.currentRoute(home), route);
        QTRY_COMPARE(requests(path), firstRequests + 3);
        QVERIFY(test::waitForNetworkIdle());
        QVERIFY(shows());
    }

    // The page's states in their order: two certificates show the first; an empty list, a
    // missing key and a failure have their texts; a failed refresh keeps the image.
    void certificateStates_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("content");
        const QJsonObject second{{"id", 2},
                                 {"file_name", "second.png"},
                                 {"download_token", "ct-2"},
                                 {"file_path", "https://p.example/second.png"},
                                 {"type", "png"}};
        QTest::newRow("one") << Fault() << int(CertificateController::Image);
        QTest::newRow("two") << Fault::withValue("data.1", second)
                             << int(CertificateController::Image);
        QTest::newRow("empty") << Fault::withValue("data", QJsonArray())
                               << int(CertificateController::NotFound);
        QTest::newRow("no type") << Fault::withoutKey("data.0.type")
                                 << int(CertificateController::NotAvailable);
        QTest::newRow("status 500")
            << Fault::httpStatus(500) << int(CertificateController::NotAvailable);
    }
    void certificateStates() {
        QFETCH(Fault, fault);
        QFETCH(int, content);
        m_portal.setFault("/api/users/certificates", fault);
        auto* c = Registry::instance().put(new CertificateController);
        QCOMPARE(c->content(), CertificateController::Loading);
        // onInit and onReady: a new controller asks twice.
        QTRY_COMPARE(requests("/api/users/certificates"), 2);
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(int(c->content()), content);
        if (content == CertificateController::Image) {
            QVERIFY(
                c->imageAddress().toString().endsWith("/media/certificates/certificate-1207.png"));
            // A refresh that fails keeps the certificate on screen.
            m_portal.setFault("/api/users/certificates", Fault::httpStatus(503));
            QSignalSpy fetched(c, &CertificateController::fetched);
            c->fetchCertificateData();
            QVERIFY(fetched.wait(10000));
            QCOMPARE(c->loadState(), LoadState::Failed);
            QCOMPARE(c->content(), CertificateController::Image);
            QVERIFY(c->imageAddress().isValid());
        }
    }

    // A failed refresh after an empty list has no state of its own.
    void certificateUnexpectedState() {
        m_portal.setFault("/api/users/certificates", Fault::withValue("data", QJsonArray()));
        auto* c = Registry::instance().put(new CertificateController);
        QTRY_COMPARE(c->content(), CertificateController::NotFound);
        QVERIFY(test::waitForNetworkIdle());
        m_portal.setFault("/api/users/certificates", Fault::httpStatus(500));
        QSignalSpy fetched(c, &CertificateController::fetched);
        c->fetchCertificateData();
        QVERIFY(fetched.wait(10000));
        QCOMPARE(c->content(), CertificateController::Unexpected);
    }

    // "Save" writes the image the page shows, byte for byte as the portal served it, into
    // Documents under the certificate's name, without asking the portal again; a second "Save"
    // takes the next free name. The toast names the file and hands its path to the desktop.
    void certificateSavedAsServed() {
        listCertificate("Certificate 1.png");
        CertificateController* c = certificate();
        QVERIFY(c);
        QVERIFY(showImage(c));
        m_portal.clearRequests();
        test::RecordingDesktop desktop;

        const QString first = saveAndWait(c);
        const QDir documents(SaveRule::documentsFolder());
        QCOMPARE(first, documents.filePath("Certificate 1.png"));
        QCOMPARE(contents(first), served());
        QVERIFY(!served().isEmpty());
        QCOMPARE(saveAndWait(c), documents.filePath("Certificate 1(1).png"));
        QCOMPARE(contents(documents.filePath("Certificate 1(1).png")), served());
        QCOMPARE(documents.entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Certificate 1(1).png", "Certificate 1.png"}));
        QCOMPARE(requests(kCertificateImage), 0);

        QCOMPARE(toastTitles(),
                 (QStringList{CertificateController::kSaved, CertificateController::kSaved}));
        const QModelIndex toast = ToastModel::instance().index(0, 0);
        QCOMPARE(toast.data(ToastModel::DetailRole).toString(), QString("Certificate 1.png"));
        ToastModel::instance().trigger(toast.data(ToastModel::IdRole).toInt(), 0);
        const QModelIndex second = ToastModel::instance().index(0, 0);
        ToastModel::instance().trigger(second.data(ToastModel::IdRole).toInt(), 1);
        QCOMPARE(
            desktop.calls,
            (QStringList{"open " + first, "show " + documents.filePath("Certificate 1(1).png")}));
    }

    // Kept no longer (a new session's page not drawn yet), the image is fetched again by the
    // page's own rule: to the portal's origin with the session's credentials. A picture that
    // cannot be fetched saves nothing and says so.
    void certificateFetchedForSaving() {
        ImageFetch::clear();
        listCertificate("Certificate 1.png");
        CertificateController* c = certificate();
        QVERIFY(c);
        QVERIFY(!ImageFetch::cachedBytes(c->imageAddress(), c->imageHeaders()));
        const QString path = saveAndWait(c);
        QCOMPARE(contents(path), served());
        const QList<RecordedRequest> sent = m_portal.requests(kCertificateImage);
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().header("authorization").startsWith("Bearer "));
        QVERIFY(!sent.first().header("hardware-id").isEmpty());

        ImageFetch::clear();
        m_portal.setFault(kCertificateImage, Fault::httpStatus(404));
        ToastModel::instance().clear();
        QCOMPARE(saveAndWait(c), QString());
        QCOMPARE(toastTitles(), QStringList{CertificateController::kNotSaved});
        QCOMPARE(QDir(SaveRule::documentsFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Certificate 1.png"});
    }

    // The saved copy's name: the certificate's own, with the suffix of what the bytes are.
    void certificateSaveName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("saved");
        QTest::newRow("as named") << "Certificate 1.png"
                                  << "png" << encoded("PNG") << "Certificate 1.png";
        QTest::newRow("no suffix") << "Certificate 1"
                                   << "png" << encoded("PNG") << "Certificate 1.png";
        QTest::newRow("suffix of another format") << "Certificate 1.pdf"
                                                  << "pdf" << encoded("PNG") << "Certificate 1.png";
        QTest::newRow("jpeg keeps its spelling") << "cert.JPEG"
                                                 << "jpeg" << encoded("JPEG") << "cert.JPEG";
        QTest::newRow("jpeg named png") << "cert.png"
                                        << "png" << encoded("JPEG") << "cert.jpg";
        QTest::newRow("a dot that is no suffix")
            << "Certificate v1.2"
            << "png" << encoded("PNG") << "Certificate v1.2.png";
        QTest::newRow("no name") << ""
                                 << "png" << encoded("PNG") << "Certificate.png";
        QTest::newRow("unknown bytes: the type") << "x"
                                                 << "png" << QByteArray("??") << "x.png";
        QTest::newRow("path in the name") << "../../Certificate 1.png"
                                          << "png" << encoded("PNG") << "_._.._Certificate 1.png";
    }
    void certificateSaveName() {
        QFETCH(QString, fileName);
        QFETCH(QString, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, saved);
        Certificate certificate;
        certificate.fileName = fileName;
        certificate.type = type;
        QCOMPARE(CertificateController::saveNameFor(certificate, bytes).fileName(), saved);
    }

    // "Print" up to the dialog: the printer it would print to (here a PDF file) gets one page,
    // in the picture's orientation, holding the certificate fitted to the page in its own
    // proportions; a cancelled dialog prints nothing and says nothing.
    void certificatePrinted() {
        CertificateController* c = certificate();
        QVERIFY(c);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("printed.pdf");
        bool asked = false;
        ImagePrinter::setAutomaticAnswer([&](QPrinter& printer) {
            asked = true;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        QSignalSpy printed(c, &CertificateController::printed);
        c->printCertificate();
        QVERIFY(!printed.isEmpty() || printed.wait(10000));
        QVERIFY(asked);
        QCOMPARE(printed.first().first().toBool(), true);
        QCOMPARE(toastTitles(), QStringList{CertificateController::kPrinted});

        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        const QSizeF points = document.pagePointSize(0);
        QVERIFY2(points.width() > points.height(), "a landscape page for a landscape picture");
        // The page as paper shows it: what the PDF draws, over white.
        const QImage drawn = document.render(0, (points * 2).toSize());
        QImage page(drawn.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter(&page).drawImage(0, 0, drawn);
        const QRect box = drawnBox(page);
        QImage certificateImage;
        QVERIFY(certificateImage.loadFromData(served()));
        const double ratio = double(certificateImage.width()) / certificateImage.height();
        QVERIFY2(std::abs(double(box.width()) / box.height() - ratio) < 0.02,
                 qPrintable(QString("drawn %1x%2").arg(box.width()).arg(box.height())));
        // Fitted: as wide or as high as the printable area allows (the margins aside), centred.
        QVERIFY(box.width() > page.width() * 0.85 || box.height() > page.height() * 0.85);
        QVERIFY(std::abs(box.center().x() - page.rect().center().x()) <= 3);
        QVERIFY(std::abs(box.center().y() - page.rect().center().y()) <= 3);
        const QImage expected =
            certificateImage.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        const double difference = meanDifference(page.copy(box), expected);
        QVERIFY2(difference < 6, qPrintable(QString("mean difference %1 in %2x%3 of %4x%5")
                                                .arg(difference)
                                                .arg(box.width())
                                                .arg(box.height())
                                                .arg(page.width())
                                                .arg(page.height())));

        // Cancelled: nothing printed, no toast.
        ToastModel::instance().clear();
        QVERIFY(QFile::remove(pdf));
        ImagePrinter::setAutomaticAnswer([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return false;
        });
        printed.clear();
        c->printCertificate();
        QVERIFY(!printed.isEmpty() || printed.wait(10000));
        QCOMPARE(printed.first().first().toBool(), false);
        QVERIFY(toastTitles().isEmpty());
        QVERIFY(!QFile::exists(pdf));
    }

    // Drawn on a page of other proportions, a picture keeps its own: as wide or as high as
    // the page allows, centred.
    void printedPictureKeepsItsProportions_data() {
        QTest::addColumn<QSize>("picture");
        QTest::newRow("wide") << QSize(400, 100);
        QTest::newRow("tall") << QSize(100, 400);
    }
    void printedPictureKeepsItsProportions() {
        QFETCH(QSize, picture);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("page.pdf"));
        printer.setPageOrientation(QPageLayout::Portrait);
        QVERIFY(ImagePrinter::paint(printer, image));
        QPdfDocument document;
        QCOMPARE(document.load(dir.filePath("page.pdf")), QPdfDocument::Error::None);
        const QImage drawn = document.render(0, document.pagePointSize(0).toSize());
        QImage page(drawn.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter(&page).drawImage(0, 0, drawn);
        const QRect box = drawnBox(page);
        QVERIFY2(std::abs(double(box.width()) / box.height() -
                          double(picture.width()) / picture.height()) < 0.05,
                 qPrintable(QString("drawn %1x%2").arg(box.width()).arg(box.height())));
        QVERIFY(box.width() > page.width() * 0.85 || box.height() > page.height() * 0.85);
        QVERIFY(std::abs(box.center().x() - page.rect().center().x()) <= 2);
        QVERIFY(std::abs(box.center().y() - page.rect().center().y()) <= 2);
    }

    // The image's two headers, named letter for letter: the session's token, and the device
    // identity that the API client sends.
    void certificateHeaders() {
        auto* c = Registry::instance().put(new CertificateController);
        QTRY_COMPARE(c->content(), CertificateController::Image);
        const QVariantMap headers = c->imageHeaders();
        QCOMPARE(headers.keys(), (QStringList{"Hardware-Id", "authorization"}));
        const RecordedRequest api = m_portal.requests("/api/users/certificates").first();
        QCOMPARE(headers.value("authorization").toString().toUtf8(), api.header("authorization"));
        QCOMPARE(headers.value("Hardware-Id").toString().toUtf8(), api.header("hardware-id"));
        QVERIFY(!headers.value("Hardware-Id").toString().isEmpty());
    }
};

QEMI_TEST_MAIN(TestDocumentsControllers)
#include "test_documents_controllers.moc"
