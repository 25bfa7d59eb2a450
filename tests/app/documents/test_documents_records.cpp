/*
 * Checks how the documents pages decode JSON bodies and how they choose a file's icon, type,
 * viewer route, viewer address and page scripts, all by direct calls with no window. Each slot
 * ending in _data fills a table, and Qt Test runs the slot of the same name once per row, which
 * reads its columns with QFETCH. The three record tests pass a body through parses() and compare
 * acceptance with the row's verdict; the other tests compare returned values. The slots share no
 * state, so rows and tests can be added or run alone.
 */
#include "app/data/json_reader.h"
#include "app/data/models/certificate_model.h"
#include "app/data/models/course_notes_model.h"
#include "app/data/models/user_files_model.h"
#include "app/modules/documents/controllers/course_notes_controller.h"
#include "app/modules/documents/controllers/files_controller.h"
#include "app/modules/documents/controllers/office_viewer.h"
#include "test_environment.h"

#include <QJsonDocument>
#include <QUrlQuery>

using namespace qemi;

namespace {

// Turns acceptance into a bool, dropping the decoded record. Only JsonError counts as a refusal;
// an exception of another type leaves the helper instead of reading as false.
template <class Record> bool parses(const QJsonValue& body) {
    try {
        Record::fromJson(body);
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace

// The wire records of the documents pages, the rules that pick an icon, a viewer and its
// scripts, and the viewer's address.
class TestDocumentsRecords : public QObject {
    Q_OBJECT

private slots:
    void userFiles_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        const QByteArray envelope = "\"success\":true,\"message\":\"Files fetched successfully.\"";
        // Wraps one file object in an otherwise complete response, so that a row differs from the
        // next only in the file it gives.
        const auto with = [&](const char* file) {
            return "{" + envelope + ",\"data\":[" + QByteArray(file) + "]}";
        };
        QTest::newRow("complete")
            << with("{\"id\":1,\"file_name\":\"a\",\"type\":\"pdf\", \"file_size\":\"2 "
                    "KB\",\"date\":\"2024-02-01\",\"download_token\":\"t\"}")
            << true;
        // The keys are present but null: every text field may be null, while the id still has to
        // be a number.
        QTest::newRow("nulls") << with("{\"id\":1,\"file_name\":null,\"type\":null, "
                                       "\"file_size\":null,\"date\":null,\"download_token\":null}")
                               << true;
        QTest::newRow("number as name") << with("{\"id\":1,\"file_name\":7}") << false;
        QTest::newRow("object as token") << with("{\"id\":1,\"download_token\":{}}") << false;
        QTest::newRow("number as size") << with("{\"id\":1,\"file_size\":24}") << false;
        QTest::newRow("text id") << with("{\"id\":\"1\"}") << false;
        // These two rows break the envelope rather than a file: the first lacks the message, the
        // second the data list.
        QTest::newRow("no message") << QByteArray("{\"success\":true,\"data\":[]}") << false;
        QTest::newRow("no data") << QByteArray("{" + envelope + "}") << false;
    }
    void userFiles() {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        // Text that is not valid JSON becomes an empty object here instead of an error, so a row's
        // literal must be well formed for its verdict to be about the fields.
        const QJsonValue value = QJsonDocument::fromJson(body).object();
        QCOMPARE(parses<UserFiles>(value), ok);
        // Only accepted bodies are read further. first() needs a non-empty list, so a new row
        // marked true must carry a file, with id 1.
        if (ok) {
            const FileData f = UserFiles::fromJson(value).data.first();
            QCOMPARE(f.id, 1);
            // Null text reads as empty; a null date is no date.
            QVERIFY(f.fileName == "a" || f.fileName.isEmpty());
            // The name tells the two accepted rows apart: "a" comes with a date, so both sides are
            // true; the null row reads as an empty name without a date, so both are false.
            QCOMPARE(f.date.has_value(), f.fileName == "a");
        }
    }

    // The type is matched exactly, in lower case, and an unknown or empty type falls back to
    // doc_icon.png.
    void icons_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("icon");
        QTest::newRow("docx") << "docx"
                              << "doc_icon.png";
        QTest::newRow("jpg") << "jpg"
                             << "gallery_icon.png";
        QTest::newRow("fig") << "fig"
                             << "figma_icon.png";
        QTest::newRow("ai") << "ai"
                            << "ai_icon.png";
        QTest::newRow("pdf") << "pdf"
                             << "doc_icon.png";
        QTest::newRow("empty") << ""
                               << "doc_icon.png";
        QTest::newRow("DOCX") << "DOCX"
                              << "doc_icon.png";
        // This row shows that case matters: "jpg" gives the gallery icon and "JPG" the fallback.
        // "DOCX" cannot show it, as its icon and the fallback are the same file.
        QTest::newRow("JPG") << "JPG"
                             << "doc_icon.png";
        QTest::newRow("jpeg") << "jpeg"
                              << "doc_icon.png";
    }
    void icons() {
        QFETCH(QString, type);
        QFETCH(QString, icon);
        QCOMPARE(FileData::iconFor(type), icon);
        // The name must also exist among the application's Qt resources, so a renamed or unlisted
        // image fails here even when the mapping is right.
        QVERIFY(QFile::exists(":/assets/images/" + icon));
    }

    // The column holds a QJsonValue so that a row can stand for a missing date as well as for
    // text. Text that is not a date is shown unchanged.
    void dateCell_data() {
        QTest::addColumn<QJsonValue>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << QJsonValue("2024-02-12") << "12 Feb 24";
        QTest::newRow("date-time") << QJsonValue("2024-03-05T09:30:00Z") << "05 Mar 24";
        QTest::newRow("portal's own words") << QJsonValue("last week") << "last week";
        QTest::newRow("none") << QJsonValue() << "";
    }
    void dateCell() {
        QFETCH(QJsonValue, date);
        QFETCH(QString, shown);
        // A default QJsonValue is null, not a string, so the "none" row becomes nullopt and
        // expects an empty cell.
        const std::optional<QString> text =
            date.isString() ? std::optional<QString>(date.toString()) : std::nullopt;
        QCOMPARE(FilesController::dateText(text), shown);
    }

    // The type is what follows the last dot of the whole address, with its case kept. The label
    // puts that type in upper case after "View".
    void documentType_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("label");
        QTest::newRow("pdf") << "https://p.example/n/a.pdf"
                             << "pdf"
                             << "/viewPdf"
                             << "View PDF";
        // The route compares the type exactly: "pdf" goes to /viewPdf, while "PDF" goes to
        // /loadCourseNotes although both labels read "View PDF".
        QTest::newRow("capital PDF") << "https://p.example/n/a.PDF"
                                     << "PDF"
                                     << "/loadCourseNotes"
                                     << "View PDF";
        QTest::newRow("two dots") << "https://p.example/n/report.final.xlsx"
                                  << "xlsx"
                                  << "/loadCourseNotes"
                                  << "View XLSX";
        QTest::newRow("no dot") << "notes"
                                << "notes"
                                << "/loadCourseNotes"
                                << "View NOTES";
        // With no dot in the file's name, the last dot is the one in "p.example", so the type runs
        // from the host through the path: "example/n/notes".
        QTest::newRow("dot in the host only") << "https://p.example/n/notes"
                                              << "example/n/notes"
                                              << "/loadCourseNotes"
                                              << "View EXAMPLE/N/NOTES";
    }
    void documentType() {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(QString, route);
        QFETCH(QString, label);
        QCOMPARE(Document::documentType(path), type);
        // Route and label are computed from the expected type, not from the path. A wrong
        // documentType() ends the row at the comparison above.
        QCOMPARE(CourseNotesController::viewerRoute(type), route);
        QCOMPARE(CourseNotesController::viewLabel(type), label);
    }

    // Course notes are stricter than user files: the description must be present, and a null name
    // is refused instead of read as empty.
    void courseNotes_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << QByteArray(
                                         "{\"id\":1,\"file_name\":\"A\",\"file_path\":\"https://p/"
                                         "a.pdf\", \"description\":\"<p>x</p>\"}")
                                  << true;
        QTest::newRow("no description")
            << QByteArray("{\"id\":1,\"file_name\":\"A\",\"file_path\":\"https://p/a.pdf\"}")
            << false;
        QTest::newRow("null name")
            << QByteArray("{\"id\":1,\"file_name\":null, "
                          "\"file_path\":\"https://p/a.pdf\",\"description\":\"\"}")
            << false;
    }
    void courseNotes() {
        QFETCH(QByteArray, document);
        QFETCH(bool, ok);
        const QByteArray body = "{\"success\":true,\"message\":\"m\",\"data\":[" + document + "]}";
        QCOMPARE(parses<CourseNotesApiResponse>(QJsonDocument::fromJson(body).object()), ok);
    }

    void certificates_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("count"); // -1: the response fails
        const QByteArray one = "{\"id\":1,\"file_name\":\"c.png\",\"download_token\":\"t\", "
                               "\"file_path\":\"https://p/c1.png\",\"type\":\"png\"}";
        const QByteArray two = "{\"id\":2,\"file_name\":\"d.png\",\"download_token\":\"u\", "
                               "\"file_path\":\"https://p/c2.png\",\"type\":\"png\"}";
        QTest::newRow("two") << "[" + one + "," + two + "]" << 2;
        QTest::newRow("empty") << QByteArray("[]") << 0;
        QTest::newRow("no type")
            << QByteArray(
                   "[{\"id\":1,\"file_name\":\"c\",\"download_token\":\"t\",\"file_path\":\"p\"}]")
            << -1;
        QTest::newRow("no token")
            << QByteArray("[{\"id\":1,\"file_name\":\"c\",\"file_path\":\"p\", \"type\":\"png\"}]")
            << -1;
    }
    void certificates() {
        QFETCH(QByteArray, data);
        QFETCH(int, count);
        const QJsonValue body =
            QJsonDocument::fromJson("{\"success\":true,\"message\":\"m\",\"data\":" + data + "}")
                .object();
        // One number carries both expectations: -1 means refused, 0 means accepted with nothing
        // more to check, and 2 means accepted with that many certificates.
        QCOMPARE(parses<CertificatesResponse>(body), count >= 0);
        // An empty list is a valid response, but first() must not be called on it. The path
        // checked below belongs to the first object sent, so the order has to be kept.
        if (count > 0) {
            const CertificatesResponse r = CertificatesResponse::fromJson(body);
            QCOMPARE(r.data.size(), count);
            QCOMPARE(r.data.first().filePath, QString("https://p/c1.png"));
        }
    }

    // The document's address is one query value, whatever it holds.
    void viewerAddress_data() {
        // The host may be a bare name, which gets https, or a full address, which keeps its scheme
        // and port; its closing slash is not doubled before /op/view.aspx.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("plain") << "view.office.example"
                               << "https://p.example/n/a.docx"
                               << "https://view.office.example/op/view.aspx";
        // Left unescaped, "&src=x" would become a second query item and "#s2" the fragment of the
        // viewer's own address.
        QTest::newRow("ampersand and fragment")
            << "view.office.example"
            << "https://p.example/n/report.final.xlsx?v=1&src=x#s2"
            << "https://view.office.example/op/view.aspx";
        // The "%20" already in the path has to be escaped again, as "%2520"; otherwise decoding
        // would give a space and the path would not come back as it was sent.
        QTest::newRow("percent and plus") << "http://127.0.0.1:8080/"
                                          << "https://p.example/n/a%20b+c.pptx"
                                          << "http://127.0.0.1:8080/op/view.aspx";
    }
    void viewerAddress() {
        QFETCH(QString, host);
        QFETCH(QString, path);
        QFETCH(QString, prefix);
        const QUrl address = OfficeViewer::viewerAddress(path, host);
        QVERIFY(address.isValid());
        QCOMPARE(address.toString(QUrl::RemoveQuery | QUrl::RemoveFragment), prefix);
        // Checked apart because the comparison above strips the fragment and would hide one.
        QVERIFY(!address.hasFragment());
        const QUrlQuery query(address);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(query.queryItemValue("src", QUrl::FullyDecoded), path);
    }
    // A lower-case pdf address comes back unchanged, and the viewer host plays no part in it.
    void pdfOpensItself() {
        QCOMPARE(OfficeViewer::viewerAddress("https://p.example/n/a.pdf", "v.example"),
                 QUrl("https://p.example/n/a.pdf"));
    }

    // The names are compared as lists, so their order counts as well. Only docx, doc and txt, in
    // lower case, also get removeElement, placed first; "DOCX" gets the two others, like a
    // spreadsheet.
    void scripts_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"removeElement", "removeExcelMenu", "removeExcelAlert"};
        const QStringList spreadsheet{"removeExcelMenu", "removeExcelAlert"};
        QTest::newRow("docx") << "docx" << all;
        QTest::newRow("doc") << "doc" << all;
        QTest::newRow("txt") << "txt" << all;
        QTest::newRow("xlsx") << "xlsx" << spreadsheet;
        QTest::newRow("pptx") << "pptx" << spreadsheet;
        QTest::newRow("DOCX") << "DOCX" << spreadsheet;
        QTest::newRow("PDF") << "PDF" << spreadsheet;
    }
    void scripts() {
        QFETCH(QString, type);
        QFETCH(QStringList, names);
        QCOMPARE(OfficeViewer::scriptNames(type), names);
        const QVariantList scripts = OfficeViewer::scripts(type);
        // Equal sizes are required before the loop, which pairs script i with name i and would
        // otherwise index past the end of the names.
        QCOMPARE(scripts.size(), names.size());
        for (int i = 0; i < scripts.size(); ++i) {
            const QVariantMap script = scripts.at(i).toMap();
            QCOMPARE(script.value("name").toString(), names.at(i));
            // Each source must declare a function with the script's own name, so renaming one
            // without the other fails here. What the function does is not run.
            QVERIFY(script.value("sourceCode").toString().contains("function " + names.at(i)));
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc file has to be included after it.
QEMI_TEST_MAIN(TestDocumentsRecords)
#include "test_documents_records.moc"
