/*
 * Opens the feedback page through the sidebar and drives it with simulated clicks, keys and
 * resizes, then checks what the page shows against what the controller holds. Window, page and
 * controller are set up once and shared, so each test finds what the one before it left.
 * errorsUnderTheFields() needs the phone still empty and so has to run before a test that fills
 * it.
 */
#include "app/modules/feedback/controllers/feedback_controller.h"
#include "app/platform/file_picker.h"
#include "home_window.h"
#include "test_waits.h"
#include "window_test.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qemi;

// The feedback page in the whole window: the two-column rule, the errors under their fields, the
// phone typed by the student, the file's check and the indicator while sending.
class TestFeedbackView : public QObject, protected test::WindowTest {
    Q_OBJECT

    FeedbackController* m_controller = nullptr;
    QTemporaryDir m_files;

    // The window hands the keys to the item with focus, so the field has to be clicked first.
    // toLatin1() limits the text to Latin-1 characters.
    void type(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(m_window, c.toLatin1());
        }
    }
    // An empty result means the error line exists but is hidden. The bracketed answers keep a
    // missing field or a missing line from passing as "no error". Only direct children of the
    // field are searched.
    QString errorUnder(const QString& field) const {
        QQuickItem* f = one(field);
        if (!f) {
            return "(no field)";
        }
        for (QQuickItem* child : f->childItems()) {
            if (child->objectName() == "fieldError") {
                return child->isVisible() ? child->property("text").toString() : QString();
            }
        }
        return "(no error line)";
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
        HomeController* home = m_shell.home;
        // Pairs id 11 with the item at position 11 of the menu, so both numbers have to follow if
        // the menu's order changes.
        home->updateSidebarMenu(11, home->sidebarMenu().at(11).toMap());
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        QTRY_VERIFY(one("feedbackSubView"));
        m_controller = Registry::instance().find<FeedbackController>();
        QVERIFY(m_controller);
        // The name arrives after the page does; waiting for it keeps the tests from starting on an
        // unfilled form.
        QTRY_VERIFY(!m_controller->nameController().isEmpty());
    }
    // Runs after each test, so a file answer set by one does not reach the next.
    void cleanup() { FilePicker::instance().setAutomaticAnswer({}); }
    void cleanupTestCase() { m_shell.app.reset(); }

    void twoColumnsAboveSixHundred_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        QTest::newRow("500") << 500 << false;
        // 600 and 601 pin the edge: two columns begin one pixel above 600.
        QTest::newRow("600") << 600 << false;
        QTest::newRow("601") << 601 << true;
        QTest::newRow("1280") << 1280 << true;
    }
    void twoColumnsAboveSixHundred() {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        QVERIFY(test::resizeWindow(m_window, width, 800));
        QQuickItem* name = one("nameField");
        QQuickItem* father = one("fatherNameField");
        QVERIFY(name && father);
        // Fields side by side share the same scene y; stacked ones do not. The layout follows the
        // resize later, hence the retry.
        QTRY_COMPARE(qFuzzyCompare(name->mapToScene({0, 0}).y(), father->mapToScene({0, 0}).y()),
                     twoColumns);
        // Submit is 140 wide from 600 on, as wide as the form below.
        QQuickItem* submit = one("submitButton");
        QVERIFY(submit);
        // The button's edge differs from the columns' by one pixel: at 600 the fields are still
        // stacked, yet the button is already 140 wide.
        if (width >= 600) {
            QCOMPARE(submit->width(), 140.0);
        } else {
            QCOMPARE(submit->width(), one("submitArea")->width());
        }
    }

    // Submit with nothing typed and no file: the errors under their fields and the toast; the
    // phone field stays editable, so the student corrects it by typing.
    void errorsUnderTheFields() {
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
        click(one("submitButton"));
        QTRY_COMPARE(errorUnder("phoneField"), QString("Field can't be empty."));
        QCOMPARE(errorUnder("nameField"), QString());
        QVERIFY(test::toastTitles().contains(
            "Please share bit more about your experience, including Files and message"));
        m_shell.saveShot("feedback-errors-1280");
        QVERIFY(test::resizeWindow(m_window, 500, 800));
        m_shell.saveShot("feedback-errors-500");
        QVERIFY(test::resizeWindow(m_window, 1280, 800));

        QQuickItem* input = one("phoneInput");
        QVERIFY(input);
        QCOMPARE(input->property("readOnly").toBool(), false);
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        type("1234567");
        QCOMPARE(m_controller->phoneController(), QString("1234567"));
        click(one("submitButton"));
        QTRY_COMPARE(errorUnder("phoneField"), QString("Please enter a valid Mobile Number."));
        QCOMPARE(input->property("readOnly").toBool(), false);
        click(input);
        // The click puts the cursor where it lands, so End moves it behind the last digit;
        // otherwise the 8 could end up inside the number.
        QTest::keyClick(m_window, Qt::Key_End);
        type("8");
        QCOMPARE(m_controller->phoneController(), QString("12345678"));
        // The name, father's name and e-mail cannot be edited.
        QCOMPARE(one("nameField")->property("readOnly").toBool(), true);
    }

    // A picked file shows the green check; while the feedback is on its way the indicator stands
    // where Submit was.
    void checkAndIndicator() {
        const QString path = m_files.filePath("notes.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello");
        f.close();
        QVERIFY(!one("attachedCheck"));
        // The lambda holds its own copy of the path because the picker keeps it after this
        // statement.
        FilePicker::instance().setAutomaticAnswer([path] { return std::optional<QString>(path); });
        click(one("fileBox"));
        QTRY_VERIFY(one("attachedCheck"));

        m_controller->setPhoneController("03001234567");
        // The delayed answer keeps the request under way long enough for the indicator to be seen.
        m_portal.setFault("/api/feedback/submit", Fault::delay(600));
        QSignalSpy submitted(m_controller, &FeedbackController::submitted);
        click(one("submitButton"));
        QTRY_VERIFY(one("submitLoading"));
        QVERIFY(!one("submitButton"));
        QTRY_COMPARE(submitted.size(), 1);
        QTRY_VERIFY(one("submitButton"));
        m_portal.clearFaults();
    }
};

QEMI_TEST_MAIN(TestFeedbackView)
#include "test_feedback_view.moc"
