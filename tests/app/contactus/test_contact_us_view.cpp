#include "app/core/manual_timing.h"
#include "app/platform/file_picker.h"
#include "contact_us_fixture.h"
#include "home_window.h"
#include "quick_items.h"
#include "test_waits.h"
#include "window_test.h"

#include <QFile>
#include <QFont>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

using namespace qemi;
using qemi::test::childNamed;

Q_DECLARE_METATYPE(Fault)

// The contact-us page in the whole window, signed in against the local portal: the thread drawn
// from the bottom with its bubbles, the scroll position across polls, the composer, the
// full-screen image and the download buttons.
class TestContactUsView : public QObject, protected test::WindowTest {
    Q_OBJECT

    ManualTiming m_timing{QDateTime::currentMSecsSinceEpoch()};
    ContactUsController* m_controller = nullptr;
    QTemporaryDir m_files;

    // The shown bubble of a message text (the last one when several show it).
    QQuickItem* bubbleOf(const QString& text) const {
        QQuickItem* found = nullptr;
        for (QQuickItem* b : shown("messageBubble")) {
            if (b->property("text").toString() == text) {
                found = b;
            }
        }
        return found;
    }
    // Scrolls the list so that the message with that text is in the middle of it.
    void showMessage(const QString& text) {
        const QList<MessageRow>& rows = m_controller->messageList()->rows();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row).message.text == text) {
                QMetaObject::invokeMethod(list(), "positionViewAtIndex", Q_ARG(int, row),
                                          Q_ARG(int, 1 /* ListView.Center */));
                QVERIFY(test::waitForFrame(m_window));
                QTRY_VERIFY(bubbleOf(text));
                return;
            }
        }
        QFAIL(qPrintable("no message " + text));
    }
    qreal sceneY(QQuickItem* item) const { return item->mapToScene(QPointF(0, 0)).y(); }
    QQuickItem* list() const { return one("messageList"); }
    // One poll tick and its answer.
    void poll() {
        QSignalSpy loaded(m_controller, &ContactUsController::loaded);
        m_timing.advance(ContactUsController::kPollIntervalMs);
        QTRY_COMPARE(loaded.size(), 1);
        QVERIFY(test::waitForFrame(m_window));
    }
    // A thread of count plain messages ("Message 0" the oldest), alternating sides.
    static QByteArray threadOf(int count) {
        QJsonArray messages;
        for (int i = 0; i < count; ++i) {
            messages.append(QJsonObject{{"text", QString("Message %1").arg(i)},
                                        {"side", i % 2 ? "right" : "left"},
                                        {"timestamp", "12 Dec 2026, 10:00 AM"},
                                        {"senderName", i % 2 ? "Ayesha Khan" : "QEMI Support"},
                                        {"senderAvatar", ""},
                                        {"isFromUserOne", i % 2 == 1}});
        }
        const QJsonObject body{
            {"success", true},
            {"message", "ok"},
            {"data", QJsonArray{QJsonObject{{"formatted_messages", messages}, {"id", 1}}}}};
        return QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    void showThread(int count) {
        m_portal.setFault("/api/contact/showMessage", Fault::replaceBody(threadOf(count)));
        poll();
    }
    QString chatAddress(const QString& name) const {
        return m_portal.baseUrl().toString() + "/uploads/chat/" + name;
    }

private slots:
    void initTestCase() {
        Timing::install(&m_timing);
        // Over TLS, as the portal is: its attachment addresses are "files:https://...".
        QVERIFY(test::listenOverTrustedTls(m_portal));
        QVERIFY(openWindow());
        m_controller = test::openContactUs(m_shell.home);
        QVERIFY(m_controller);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        QTRY_VERIFY(one("contactUsSubView"));
        QTRY_VERIFY(shown("messageBubble").size() >= 3);
    }
    void init() {
        m_portal.clearFaults();
        m_portal.clearRequests();
        ToastModel::instance().clear();
    }
    void cleanup() {
        FilePicker::instance().setAutomaticAnswer({});
        m_portal.clearFaults();
        poll(); // the seeded thread again
        QMetaObject::invokeMethod(list(), "positionViewAtBeginning");
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
    }
    void cleanupTestCase() {
        m_shell.app.reset();
        Timing::install(nullptr);
    }

    // The seeded thread: the newest message at the bottom, own messages on the right in purple
    // with white text and the picture on their right, the staff's on the left in light grey.
    void threadLayout_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("500") << 500;
    }
    void threadLayout() {
        QFETCH(int, width);
        QVERIFY(test::resizeWindow(m_window, width, 800));
        QTRY_VERIFY(bubbleOf("You're welcome. Good luck with the quiz!"));
        QQuickItem* newest = bubbleOf("You're welcome. Good luck with the quiz!");
        QQuickItem* own = bubbleOf("Thanks, that's the one. See you in class!");
        QVERIFY(own);
        QVERIFY(sceneY(newest) > sceneY(own));
        // Opened at the bottom: the newest bubble ends inside the list, near its bottom edge (once
        // the bubbles have been laid out again for the new width, which a busy machine takes a
        // few frames for).
        const qreal listBottom = sceneY(list()) + list()->height();
        QTRY_VERIFY(sceneY(newest) + newest->height() <= listBottom + 1 &&
                    sceneY(newest) + newest->height() > listBottom - 40);

        QQuickItem* ownBox = childNamed(own, "messageBox");
        QQuickItem* staffBox = childNamed(newest, "messageBox");
        QCOMPARE(ownBox->property("color").value<QColor>(), QColor(0x9C, 0x27, 0xB0));
        QCOMPARE(staffBox->property("color").value<QColor>(), QColor(0xEE, 0xEE, 0xEE));
        QCOMPARE(childNamed(own, "messageText")->property("color").value<QColor>(),
                 QColor(Qt::white));
        QCOMPARE(childNamed(newest, "messageText")->property("color").value<QColor>(),
                 QColor(Qt::black));
        QQuickItem* ownAvatar = childNamed(own, "messageAvatar");
        QQuickItem* staffAvatar = childNamed(newest, "messageAvatar");
        QCOMPARE(ownAvatar->width(), 54.0);
        QVERIFY(ownAvatar->mapToScene({}).x() > ownBox->mapToScene({}).x());
        QVERIFY(staffAvatar->mapToScene({}).x() < staffBox->mapToScene({}).x());
        // The own bubble ends at the right, 8 before the picture.
        QCOMPARE(ownBox->mapToScene({ownBox->width(), 0}).x() + 8, ownAvatar->mapToScene({}).x());
        QTRY_VERIFY(!shown("chatImagePicture").isEmpty());
        QTRY_VERIFY(shown("chatImagePlaceholder").isEmpty());
        test::saveScreenshot(m_window, QString("contactus-thread-%1").arg(width));
    }

    // The newest message's content by its text: an image, a file with its name, or the text
    // (as wide as its line, wrapped inside the bubble when longer, never scaled down).
    void contentChoice_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("name");
        QTest::newRow("png image") << "files:<base>/uploads/chat/timetable.png"
                                   << "chatImage"
                                   << "";
        QTest::newRow("PNG in capitals, https") << "files:<base>/uploads/chat/PLAN.PNG"
                                                << "fileAttachment"
                                                << "PLAN.PNG";
        QTest::newRow("PNG in capitals, http") << "files:http://127.0.0.1:1/uploads/chat/PLAN.PNG"
                                               << "messageText"
                                               << "";
        QTest::newRow(".png without files:") << "my-photo.png"
                                             << "messageText"
                                             << "";
        QTest::newRow("file") << "files:<base>/uploads/chat/week2-notes.pdf"
                              << "fileAttachment"
                              << "week2-notes.pdf";
        QTest::newRow("file, short address") << "files:https://portal.example/report.pdf"
                                             << "fileAttachment"
                                             << "report.pdf";
        QTest::newRow("plain") << "See you"
                               << "messageText"
                               << "";
        QTest::newRow("markup stays text") << "<b>bold</b>"
                                           << "messageText"
                                           << "";
        QTest::newRow("empty") << ""
                               << "messageText"
                               << "";
        QTest::newRow("very long line") << QString(400, 'W') << "messageText"
                                        << "";
        QTest::newRow("long message")
            << QString("Dear student, the deadline of the second assignment moves to Friday. ")
                   .repeated(10)
                   .trimmed()
            << "messageText"
            << "";
    }
    void contentChoice() {
        QFETCH(QString, text);
        QFETCH(QString, shows);
        QFETCH(QString, name);
        text.replace("<base>", m_portal.baseUrl().toString());
        m_portal.setFault("/api/contact/showMessage",
                          Fault::withValue("data.0.formatted_messages.6.text", text));
        poll();
        QTRY_VERIFY(bubbleOf(text));
        QQuickItem* bubble = bubbleOf(text);
        for (const QString kind : {"chatImage", "fileAttachment", "messageText"}) {
            QQuickItem* item = childNamed(bubble, kind);
            QVERIFY(item);
            QVERIFY2(item->isVisible() == (kind == shows), qPrintable(kind));
        }
        if (!name.isEmpty()) {
            QCOMPARE(childNamed(bubble, "fileName")->property("text").toString(), name);
        }
        QQuickItem* textItem = childNamed(bubble, "messageText");
        QCOMPARE(textItem->property("textFormat").toInt(), int(Qt::PlainText));
        QQuickItem* box = childNamed(bubble, "messageBox");
        if (shows == "messageText") {
            // Readable at its size: wrapped inside the bubble when too long for one line, the
            // bubble tall enough for every line.
            QCOMPARE(textItem->scale(), 1.0);
            QCOMPARE(textItem->property("font").value<QFont>().pixelSize(), 14);
            QVERIFY(textItem->width() <= box->width() - 32 + 0.5);
            QVERIFY(box->width() <= bubble->property("contentMaxWidth").toReal());
            QVERIFY(box->height() >= textItem->height() + 20 - 0.5);
            QCOMPARE(textItem->property("lineCount").toInt() > 1, text.size() >= 400);
            QCOMPARE(textItem->property("readOnly").toBool(), true);
            QCOMPARE(textItem->property("selectByMouse").toBool(), true);
            if (text.size() > 600) {
                test::saveScreenshot(m_window, "contactus-long-message");
            }
        }
    }

    // An image that cannot be loaded shows the error icon in place of the picture.
    void brokenImage() {
        const QString text = "files:" + chatAddress("missing.png");
        m_portal.setFault("/api/contact/showMessage",
                          Fault::withValue("data.0.formatted_messages.6.text", text));
        poll();
        QTRY_VERIFY(bubbleOf(text));
        QQuickItem* bubble = bubbleOf(text);
        QTRY_VERIFY(childNamed(bubble, "chatImageError")->isVisible());
        QVERIFY(!childNamed(bubble, "chatImagePlaceholder")->isVisible());
        QCOMPARE(childNamed(bubble, "chatImagePicture")->opacity(), 0.0);
    }

    // A poll that brings nothing new keeps the scroll position; a new message while the student
    // reads older ones keeps the place; at the bottom, a new message shows at the bottom.
    void scrollPosition() {
        showThread(40);
        QTRY_VERIFY(bubbleOf("Message 39"));
        QVERIFY(!bubbleOf("Message 0"));
        const qreal bottomY = list()->property("contentY").toReal();
        poll();
        QCOMPARE(list()->property("contentY").toReal(), bottomY);

        // The student scrolls up to older messages.
        showMessage("Message 9");
        QQuickItem* reading = bubbleOf("Message 9");
        const qreal readingAt = sceneY(reading);
        QVERIFY(!bubbleOf("Message 39"));
        showThread(41);
        QCOMPARE(sceneY(bubbleOf("Message 9")), readingAt);
        QVERIFY(!bubbleOf("Message 40"));
        test::saveScreenshot(m_window, "contactus-reading-older-1280");

        // Back at the bottom, the next message shows there.
        QMetaObject::invokeMethod(list(), "positionViewAtBeginning");
        QVERIFY(test::waitForFrame(m_window));
        showThread(42);
        QTRY_VERIFY(bubbleOf("Message 41"));
        QQuickItem* newest = bubbleOf("Message 41");
        QVERIFY(sceneY(newest) + newest->height() <= sceneY(list()) + list()->height() + 1);
    }

    // The composer: Enter does not send; a chosen file shows the double check; while a message
    // travels the send control shows the indicator and a second tap sends nothing; then the
    // composer is empty.
    void composer() {
        QQuickItem* field = one("messageField");
        QVERIFY(field);
        QCOMPARE(field->property("placeholderText").toString(), QString("Type a message"));
        click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char c : QByteArray("Hello staff")) {
            QTest::keyClick(m_window, c);
        }
        QCOMPARE(m_controller->messageText(), QString("Hello staff"));
        QTest::keyClick(m_window, Qt::Key_Return);
        QTest::keyClick(m_window, Qt::Key_Enter);
        QVERIFY(test::waitForNetworkIdle());
        QVERIFY(m_portal.requests("/api/contact/submit").isEmpty());

        const QString path = m_files.filePath("Report.PDF");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4");
        }
        FilePicker::instance().setAutomaticAnswer([path] { return std::optional<QString>(path); });
        click(one("attachControl"));
        QTRY_VERIFY(m_controller->hasSelectedFile());
        QTRY_VERIFY(one("attachIcon")->property("source").toString().contains("done_all_primary"));
        test::saveScreenshot(m_window, "contactus-file-chosen-1280");

        Fault slow = Fault::delay(1000);
        slow.times = 1;
        m_portal.setFault("/api/contact/submit", slow);
        QSignalSpy sent(m_controller, &ContactUsController::sent);
        click(one("sendControl"));
        QTRY_VERIFY(one("sendLoading"));
        QVERIFY(!one("sendIcon"));
        click(one("sendControl"));
        test::saveScreenshot(m_window, "contactus-sending-1280");
        QTRY_COMPARE(sent.size(), 1);
        QVERIFY(sent.first().at(0).toBool());
        QTRY_VERIFY(one("sendIcon"));
        QCOMPARE(m_portal.requests("/api/contact/submit").size(), 1);
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!m_controller->hasSelectedFile());
        const RecordedRequest request = m_portal.requests("/api/contact/submit").first();
        QCOMPARE(request.field("type")->text(), QString(".pdf"));
        QCOMPARE(request.field("message")->text(), QString("Hello staff"));
    }

    // Tapping an image opens it over the window, loaded with the session's headers; a tap on it
    // or on the close button closes it.
    void fullScreenImage() {
        showMessage("files:" + chatAddress("timetable.png"));
        QQuickItem* image =
            childNamed(bubbleOf("files:" + chatAddress("timetable.png")), "chatImagePicture");
        m_portal.clearRequests();
        click(image);
        QTRY_VERIFY(one("fullScreenPicture"));
        QTRY_COMPARE(one("fullScreenPictureImage")->property("status").toInt(), 2); // Ready
        QTRY_COMPARE(one("fullScreenPictureImage")->opacity(), 1.0);
        const QList<RecordedRequest> sent = m_portal.requests("/uploads/chat/timetable.png");
        QVERIFY(!sent.isEmpty());
        QVERIFY(sent.last().header("authorization").startsWith("Bearer "));
        QVERIFY(sent.last().hasHeader("hardware-id"));
        QQuickItem* frame = one("fullScreenPicture")->parentItem();
        QVERIFY(qAbs(frame->width() - m_window->width() * 0.95) < 0.5);
        QVERIFY(qAbs(frame->height() - m_window->height() * 0.95) < 0.5);
        test::saveScreenshot(m_window, "contactus-fullscreen-1280");
        click(one("fullScreenClose"));
        QTRY_VERIFY(!one("fullScreenPicture"));
        click(image);
        QTRY_VERIFY(one("fullScreenPicture"));
        QVERIFY(test::resizeWindow(m_window, 500, 800));
        test::saveScreenshot(m_window, "contactus-fullscreen-500");
        click(one("fullScreenPicture"));
        QTRY_VERIFY(!one("fullScreenPicture"));
    }

    // Two bubbles with the same attachment both show the indicator while it downloads; then
    // the toast.
    void downloadIndicator() {
        const QString text = "files:" + chatAddress("week2-notes.pdf");
        m_portal.setFault("/api/contact/showMessage",
                          Fault::withValue("data.0.formatted_messages.3.text", text));
        poll();
        QTRY_COMPARE(m_controller->messages().at(3).text, text);
        showMessage(text);
        m_portal.setFault("/uploads/chat/week2-notes.pdf", Fault::delay(1500));
        QList<QQuickItem*> files;
        QTRY_COMPARE((files = shown("fileAttachment")).size(), 2);
        click(childNamed(files.first(), "downloadButton"));
        QTRY_COMPARE(shown("downloadLoading").size(), 2);
        test::saveScreenshot(m_window, "contactus-downloading-1280");
        QTRY_VERIFY_WITH_TIMEOUT(shown("downloadLoading").isEmpty(), 10000);
        QTRY_VERIFY(!shown("toastCard").isEmpty());
        QCOMPARE(test::toastTitles(),
                 QStringList{"Your file has been downloaded, Please find them in your Documents."});
    }
};

QEMI_TEST_MAIN(TestContactUsView)
#include "test_contact_us_view.moc"
