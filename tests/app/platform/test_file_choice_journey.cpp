#include "../auth/web_test_support.h"
#include "app/common/storage/storage.h"
#include "app/core/navigator.h"
#include "app/platform/file_picker.h"
#include "app/platform/platform_setup.h"
#include "home_window.h"
#include "local_portal.h"
#include "qml_imports.h"
#include "quick_items.h"
#include "test_environment.h"
#include "test_files.h"
#include "test_waits.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace qemi;

// A student's way through every upload, in the program's window against the local portal over
// TLS, with Qt Quick's own file dialog operated through its file list and its Open button. Also:
// a dialog that cannot load leaves the program running with its toast.
class TestFileChoiceJourney : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    std::unique_ptr<MyApp> m_app;
    QQuickWindow* m_window = nullptr;
    QString m_documents;

    QList<QQuickItem*> shown(const QString& name) const {
        return test::findItems(m_window, name, true);
    }
    QQuickItem* one(const QString& name) const { return shown(name).value(0); }
    void click(QQuickItem* item) {
        QVERIFY(item);
        // A page stack takes no input while it moves pages.
        QVERIFY(QTest::qWaitFor([this, item] {
            return item->width() > 0 && item->isEnabled() && test::transitionsSettled(m_window);
        }));
        test::clickItem(m_window, item);
    }
    // Random bytes in a new file of the Documents folder.
    QByteArray document(const QString& name, int size) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        [&] { QVERIFY(!test::writeFile(m_documents + '/' + name, bytes).isEmpty()); }();
        return bytes;
    }

    // The student presses a section's entry in the sidebar and waits for its page.
    QQuickItem* sidebarEntry(const QString& title) const {
        for (QQuickItem* e : shown("sidebarEntry")) {
            if (e->property("title").toString() == title) {
                return e;
            }
        }
        return nullptr;
    }
    void openSection(const QString& title, const QString& page) {
        QQuickItem* entry = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((entry = sidebarEntry(title)) != nullptr, 10000);
        // Scrolled into view, as the student scrolls the sidebar to a lower entry.
        QMetaObject::invokeMethod(one("sidebarEntries"), "positionViewAtIndex",
                                  Q_ARG(int, entry->property("index").toInt()),
                                  Q_ARG(int, 4 /* ListView.Contain */));
        QVERIFY(test::waitForFrame(m_window));
        click(test::childNamed(entry, "sidebarEntryButton"));
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator", 10000));
        QTRY_VERIFY_WITH_TIMEOUT(one(page), 10000);
    }

    // The file dialog on screen: its popup, once open.
    QQuickItem* dialog() const {
        QQuickItem* list = one("fileDialogListView");
        return list ? list->parentItem() : nullptr;
    }
    // The dialog opens (with this title, in the Documents folder); the student clicks the file
    // in its list, then Open.
    void chooseInDialog(const QString& title, const QString& fileName) {
        QTRY_VERIFY_WITH_TIMEOUT(dialog() && test::transitionsSettled(m_window), 10000);
        QCOMPARE(dialog()->property("title").toString(), title);
        QObject* fileDialog = m_window->findChild<QObject*>("fileDialog");
        QVERIFY(fileDialog);
        QCOMPARE(fileDialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(m_documents));
        const QUrl file = QUrl::fromLocalFile(m_documents + '/' + fileName);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = fileRow(file)) != nullptr);
        click(row);
        test::saveScreenshot(m_window, "file-dialog-" + fileName.section('.', 0, 0));
        QQuickItem* open = nullptr;
        for (QQuickItem* button : buttonsIn(dialog())) {
            if (button->property("text").toString() == QLatin1String("Open")) {
                open = button;
            }
        }
        click(open);
        QTRY_VERIFY(!dialog());
        QCOMPARE(fileDialog->property("selectedFile").toUrl(), file);
    }
    // The row of the dialog's file list that shows the file.
    QQuickItem* fileRow(const QUrl& file) const {
        QQuickItem* list = one("fileDialogListView");
        const QList<QQuickItem*> rows =
            list ? list->property("contentItem").value<QQuickItem*>()->childItems()
                 : QList<QQuickItem*>();
        for (QQuickItem* row : rows) {
            if (row->isVisible() && row->property("file").toUrl() == file) {
                return row;
            }
        }
        return nullptr;
    }
    static QList<QQuickItem*> buttonsIn(QQuickItem* root) {
        QList<QQuickItem*> found;
        if (root) {
            for (QQuickItem* child : root->childItems()) {
                if (child->inherits("QQuickAbstractButton") && child->isVisible()) {
                    found << child;
                }
                found << buttonsIn(child);
            }
        }
        return found;
    }
    void type(QQuickItem* field, const QString& text) {
        click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (const QChar c : text) {
            QTest::keyClick(m_window, c.toLatin1());
        }
    }
    bool hasToast(const QString& title) const { return test::toastTitles().contains(title); }

private slots:
    void initTestCase() {
        QVERIFY(test::listenOverTrustedTls(m_portal));
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        m_documents = QDir::homePath() + "/Documents";
        QVERIFY(QDir().mkpath(m_documents));
    }
    void init() {
        test::resetAppState();
        m_portal.reset();
    }
    void cleanup() {
        m_app.reset();
        m_window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // On a machine where a QML module of Qt's own dialog is missing, "Upload File" shows the
    // toast; the program goes on and the card keeps what it had. (First: the module stays
    // unloaded in this process until then.)
    void aDialogThatCannotLoadLeavesTheCardAsItWas() {
        test::HomeWindow shell;
        QVERIFY(shell.open(m_portal));
        m_window = shell.window;
        QTemporaryDir imports;
        QQmlApplicationEngine* engine = shell.app->engine();
        engine->setImportPathList(test::importPathsWithout(
            engine->importPathList(), "Qt/labs/folderlistmodel", imports.path()));
        openSection("Assignment", "assignmentGrid");
        QQuickItem* card = nullptr;
        QTRY_VERIFY((card = one("assignedAssignmentCard")) != nullptr);
        QQuickItem* fileButton = test::childNamed(card, "fileButton");
        const QString label = card->property("fileButtonLabel").toString();
        click(fileButton);
        QTRY_VERIFY(hasToast("The file chooser could not be opened."));
        QVERIFY(!dialog());
        QVERIFY(test::waitForFrame(m_window));
        QCOMPARE(card->property("fileButtonLabel").toString(), label);
        QVERIFY(!test::childNamed(card, "submitButton")->isEnabled());
        m_app = std::move(shell.app);
    }

    // Sign-in through the portal's page, then a hand-in, a message's attachment and the
    // feedback's file, each chosen in the dialog; the portal receives each file byte for byte.
    void aStudentHandsInAttachesAndSendsFeedback() {
        const QByteArray essay = document("essay.pdf", 96 * 1024);
        const QByteArray photo = document("photo.png", 20 * 1024);
        const QByteArray report = document("report.txt", 4 * 1024);

        m_app = std::make_unique<MyApp>(nullptr, std::nullopt);
        m_app->start();
        m_window = qobject_cast<QQuickWindow*>(m_app->engine()->rootObjects().value(0));
        QVERIFY(m_window);
        m_window->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QVERIFY(test::waitForFrameBuilt(*m_app));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window));

        // Signing in on the portal's page inside the window.
        QTRY_VERIFY_WITH_TIMEOUT(one("continueToGoogle"), 15000);
        click(one("continueToGoogle"));
        QObject* page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = test::findInWindows("signInWebView")) != nullptr, 20000);
        QVERIFY(test::waitForPage(page, "/auth/google"));
        QVERIFY(test::clickElement(page, "#continue"));
        QTRY_VERIFY_WITH_TIMEOUT(one("sidebar"), 30000);

        // The hand-in.
        openSection("Assignment", "assignmentGrid");
        QQuickItem* card = nullptr;
        QTRY_VERIFY((card = one("assignedAssignmentCard")) != nullptr);
        click(test::childNamed(card, "fileButton"));
        chooseInDialog("Choose the file to hand in", "essay.pdf");
        QTRY_COMPARE(card->property("fileButtonLabel").toString(), QString("File Selected"));
        QQuickItem* submit = test::childNamed(card, "submitButton");
        click(submit);
        QTRY_VERIFY_WITH_TIMEOUT(!m_portal.assignmentSubmissions().isEmpty(), 20000);
        const AssignmentSubmission handIn = m_portal.assignmentSubmissions().constFirst();
        QCOMPARE(handIn.fileName, QString("essay.pdf"));
        QVERIFY(handIn.fileData == essay);

        // A message with its attachment: the dialog now asks its own question.
        openSection("Contact Us", "contactUsSubView");
        click(one("attachControl"));
        chooseInDialog("Choose a file to send", "photo.png");
        type(one("messageField"), "My scan of page 3");
        click(one("sendControl"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_portal.contactSubmissions().isEmpty(), 20000);
        const ContactSubmission message = m_portal.contactSubmissions().constFirst();
        QCOMPARE(message.message, QString("My scan of page 3"));
        QCOMPARE(message.fileName, QString("photo.png"));
        QVERIFY(message.fileData == photo);

        // The feedback form and its file.
        openSection("Feedback", "feedbackSubView");
        type(one("phoneInput"), "03001234567");
        type(one("messageInput"), "The week 3 notes are missing a page.");
        click(one("fileBox"));
        chooseInDialog("Choose the file to attach", "report.txt");
        QTRY_VERIFY(one("attachedCheck"));
        click(one("submitButton"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_portal.feedbackSubmissions().isEmpty(), 20000);
        const FeedbackSubmission feedback = m_portal.feedbackSubmissions().constFirst();
        QCOMPARE(feedback.fileName, QString("report.txt"));
        QVERIFY(feedback.fileData == report);
    }
};

QEMI_IMPORT_QML_MODULES
int main(int argc, char* argv[]) {
    // Qt Quick's own dialog, which runs without a desktop; the student's machine gets the
    // desktop's chooser where there is one.
    qputenv("QEMI_FILE_DIALOG", "quick");
    qemi::test::isolateUserFolders();
    qemi::test::keepGraphicsDriverLoaded();
    qemi::prepareGuiPlatform();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qemi"));
    QTEST_SET_MAIN_SOURCE_PATH
    TestFileChoiceJourney tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_file_choice_journey.moc"
