#include "app/common/values/app_colors.h"
#include "app/core/manual_timing.h"
#include "app/modules/quiz/controllers/quiz_outbox.h"
#include "home_window.h"
#include "model_rows.h"
#include "quiz_fixture.h"
#include "test_waits.h"
#include "window_test.h"

#include <QJsonArray>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

using namespace qemi;
using qemi::test::toastTitles;

Q_DECLARE_METATYPE(Fault)

// The quiz pages in the whole window, signed in against the local portal, with the clock of the
// polls and the countdown in the test's hands.
class TestQuizView : public QObject, protected test::WindowTest {
    Q_OBJECT

    ManualTiming m_timing{QDateTime::currentMSecsSinceEpoch()};
    QuizController* m_quiz = nullptr;

    // Visible items that lie inside the window (a list keeps some beyond its edges).
    QList<QQuickItem*> onScreen(const QString& name) const {
        QList<QQuickItem*> items;
        const QRectF view(0, 0, m_window->width(), m_window->height());
        for (QQuickItem* item : shown(name)) {
            const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            if (view.intersects(r)) {
                items << item;
            }
        }
        return items;
    }
    void saveShot(const QString& name) { m_shell.saveShot(name); }
    void resize(int width) { QVERIFY(test::resizeWindow(m_window, width, 800)); }
    void openSection(int id) {
        qemi::test::clickSidebar(m_home, id);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
    }
    std::unique_ptr<QQuickItem> card(int width) {
        QQmlComponent component(m_shell.app->engine());
        component.setData("import Qemi\nQuizCard { width: " + QByteArray::number(width) +
                              "; cardTitle: 'T'; cardStatus: 'Expired' }",
                          QUrl("qrc:/test/card.qml"));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item) {
            qWarning() << component.errorString();
        }
        return std::unique_ptr<QQuickItem>(item);
    }
    static QList<QQuickItem*> visibleIn(QQuickItem* root, const QString& name) {
        QList<QQuickItem*> found;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == name && item->isVisible()) {
                found << item;
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(root);
        return found;
    }
    QList<QQuickItem*> selectedOptions() const {
        QList<QQuickItem*> selected;
        for (QQuickItem* option : shown("answerOption")) {
            if (option->property("selected").toBool()) {
                selected << option;
            }
        }
        return selected;
    }
    // An option of the attempt page by its label ("A) color").
    QQuickItem* option(const QString& label) const {
        for (QQuickItem* item : shown("answerOption")) {
            if (item->property("label").toString() == label) {
                return item;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        Timing::install(&m_timing);
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
    }
    void cleanupTestCase() {
        m_shell.app.reset();
        Timing::install(nullptr);
    }

    // The card's two layouts switch at a width of exactly 600.
    void cardLayoutSwitch_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("600") << 600 << true;
        QTest::newRow("599") << 599 << false;
    }
    void cardLayoutSwitch() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        auto item = card(width);
        QVERIFY(item);
        QCOMPARE(visibleIn(item.get(), "quizCardWide").size(), wide ? 1 : 0);
        QCOMPARE(visibleIn(item.get(), "quizCardNarrow").size(), wide ? 0 : 1);
        QCOMPARE(visibleIn(item.get(), "quizStatusChip").size(), 1);
    }

    // The list with every status: "Start" on the open quizzes, red and green chips, the marks.
    void quizListShowsEveryStatus() {
        openSection(SidebarMenu::quiz);
        m_quiz = Registry::instance().find<QuizController>();
        QTRY_COMPARE(m_quiz->loadState(), LoadState::Idle);
        QTRY_COMPARE(shown("quizCard").size(), 8);
        QCOMPARE(shown("quizCardWide").size(), 8);
        QCOMPARE(shown("quizStartButton").size(), 2);
        QCOMPARE(shown("quizStatusChip").size(), 6);
        QStringList marks;
        for (QQuickItem* line : shown("quizMarks")) {
            marks << line->property("text").toString();
        }
        QCOMPARE(marks, QStringList({"Obtained Marks: 9", "Obtained Marks: 3"}));
        int red = 0;
        for (QQuickItem* chip : shown("quizStatusChip")) {
            red += chip->property("color").value<QColor>() == QColor(0xF44336) ? 1 : 0;
        }
        QCOMPARE(red, 3);
        saveShot("quiz-list-1280x800");
        QQuickItem* list = shown("quizList").value(0);
        QVERIFY(list);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        saveShot("quiz-list-end-1280x800");
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        resize(500);
        QTRY_COMPARE(shown("quizCardNarrow").size() > 0, true);
        QCOMPARE(shown("quizCardWide").size(), 0);
        saveShot("quiz-list-500x800");
        resize(1280);
    }

    // A poll that brings the same list keeps every card as it is.
    void samePollKeepsTheCards() {
        QList<QPointer<QQuickItem>> before;
        for (QQuickItem* card : shown("quizCard")) {
            before << card;
        }
        const int requests = static_cast<int>(m_portal.requests("/api/quiz").size());
        m_timing.advance(QuizController::kPollIntervalMs);
        QTRY_COMPARE(m_portal.requests("/api/quiz").size(), requests + 1);
        QTRY_COMPARE(m_quiz->loadState(), LoadState::Idle);
        // Every card shown before is still the same item (the list may still be adding cards it
        // lays out after the earlier resize; the poll must not rebuild any).
        const QList<QQuickItem*> after = shown("quizCard");
        for (const QPointer<QQuickItem>& card : before) {
            QVERIFY(card && after.contains(card.data()));
        }
        QVERIFY(shown("noQuiz").isEmpty());
    }

    // Start, chosen options in purple, Submit only once every question has its answer.
    void attemptWithOptionsChosen() {
        click(onScreen("quizStartButton").value(0));
        QTRY_COMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                     QString("/attemptQuiz"));
        QTRY_COMPARE(m_quiz->detailLoadState(), LoadState::Idle);
        QTRY_COMPARE(shown("quizQuestion").size(), 4);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        m_timing.advance(2 * QuizController::kTickMs);
        QCOMPARE(shown("remainingTime").value(0)->property("text").toString(), QString("00:09:59"));
        QVERIFY(shown("submitQuizButton").isEmpty());
        click(option("B) <body>"));
        click(option("C) alt"));
        QTRY_COMPARE(selectedOptions().size(), 2);
        QCOMPARE(m_quiz->answers(), QVariantList({"<body>", "alt", QVariant(), QVariant()}));
        click(option("A) title")); // another option of the same question replaces the choice
        QTRY_COMPARE(m_quiz->answers().at(1), QVariant("title"));
        QCOMPARE(selectedOptions().size(), 2);
        QCOMPARE(option("A) title")->property("color").value<QColor>(), QColor(0x9C27B0));
        QCOMPARE(option("C) alt")->property("color").value<QColor>(), QColor(0xEEEEEE));
        saveShot("quiz-attempt-1280x800");
        // A question's options share one row on a wide window and stand one per line on a
        // narrow one, across several changes of width with the answers kept.
        const auto at = [this](const QString& label) {
            QQuickItem* item = option(label);
            return item ? item->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
        };
        for (int width : {500, 1280, 420, 900, 500}) {
            resize(width);
            QTRY_VERIFY(option("A) title") && option("C) alt"));
            if (width >= 600) {
                QCOMPARE(at("A) title").y(), at("C) alt").y());
                QVERIFY(at("A) title").x() < at("C) alt").x());
            } else {
                QCOMPARE(at("A) title").x(), at("C) alt").x());
                QVERIFY(at("A) title").y() < at("C) alt").y());
            }
            QCOMPARE(selectedOptions().size(), 2);
        }
        saveShot("quiz-attempt-500x800");
        resize(1280);
        QVERIFY(shown("submitQuizButton").isEmpty());
        m_quiz->updateUserAnswers(2, "<a>");
        m_quiz->updateUserAnswers(3, "Hyper Text Markup Language");
        QTRY_COMPARE(shown("submitQuizButton").size(), 1);
    }

    // "Cancel" asks first; its own "Cancel" changes nothing, "Yes" submits what is chosen.
    void cancelAsksAndSubmits() {
        QQuickItem* page = shown("attemptQuizSubView").value(0);
        QVERIFY(page);
        QObject* dialog = page->findChild<QObject*>("cancelQuizDialog");
        QVERIFY(dialog);
        click(shown("cancelQuizButton").value(0));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(),
                 QString("Are you sure to cancel the quiz attempt?"));
        QCOMPARE(dialog->property("message").toString(), QString("Your answers will be submitted"));
        QCOMPARE(dialog->property("confirmText").toString(), QString("Yes"));
        saveShot("quiz-cancel-dialog-1280x800");
        resize(500);
        saveShot("quiz-cancel-dialog-500x800");
        resize(1280);
        QQuickItem* dismiss = nullptr;
        QQuickItem* yes = nullptr;
        for (QQuickItem* item : shown("cancelButton")) {
            dismiss = item;
        }
        for (QQuickItem* item : shown("confirmButton")) {
            yes = item;
        }
        click(dismiss);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(test::waitForNetworkIdle());
        QVERIFY(m_portal.quizSubmissions().isEmpty());
        QVERIFY(m_quiz->hasQuizDetail());

        click(shown("cancelQuizButton").value(0));
        QTRY_VERIFY(dialog->property("opened").toBool());
        for (QQuickItem* item : shown("confirmButton")) {
            yes = item;
        }
        click(yes);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 1);
        QCOMPARE(m_portal.quizSubmissions().first().message, QString("Auto Submited"));
        QTRY_COMPARE(toastTitles().size(), 1);
        QTRY_COMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                     QString("/homeSubView"));
        QTRY_COMPARE(shown("toastCard").size(), 1);
        saveShot("quiz-submitted-toast-1280x800");
        resize(500);
        saveShot("quiz-submitted-toast-500x800");
        resize(1280);
        m_timing.advance(ToastModel::kLifetimeMs);
        QTRY_VERIFY(toastTitles().isEmpty());
    }

    // Two options with the same text show selected together.
    void sameTextOptions() {
        m_portal.setFault("/api/quiz/details",
                          Fault::withValue("data.questions.2.options", QJsonArray({"Yes", "Yes"})));
        openSection(SidebarMenu::quiz);
        QTRY_VERIFY(!onScreen("quizStartButton").isEmpty());
        m_quiz->startQuiz(PortalSeed::quizOpenOneMinute);
        QTRY_COMPARE(m_quiz->detailLoadState(), LoadState::Idle);
        QTRY_COMPARE(shown("quizQuestion").size(), 3);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        click(option("B) Yes"));
        QTRY_COMPARE(selectedOptions().size(), 2);
        QVERIFY(option("A) Yes")->property("selected").toBool());
        m_portal.clearFaults();
        // The student leaves the page; the attempt goes on and ends by itself.
        openSection(SidebarMenu::home);
        m_timing.advance(62 * QuizController::kTickMs);
        QTRY_COMPARE(m_portal.quizSubmissions().size(), 2);
        QCOMPARE(m_portal.quizSubmissions().last().answer.last(), QJsonValue("Yes"));
    }

    // Answers waiting to be sent again show on their quiz's card, in a blue chip, until the
    // portal has answered them.
    void waitingAnswersShowOnTheirCard() {
        // The attempt before has ended, and its success has brought the home page: every event
        // fired before this one has been delivered once this one is.
        QTRY_VERIFY(!m_quiz->hasQuizDetail());
        test::EventLog events;
        mainAppEventBus().fire(AppEvent::CloseDrawer);
        QTRY_VERIFY(events.kinds.contains(AppEvent::CloseDrawer));
        openSection(SidebarMenu::quiz);
        QTRY_VERIFY(!shown("quizCard").isEmpty());
        // A quiz the portal has no verdict for, whose answers failed to go.
        qint64 quizId = 0;
        for (const QVariant& row : test::modelRows(m_quiz->quizList())) {
            if (row.toMap().value("status") != "Submitted") {
                quizId = row.toMap().value("quizId").toLongLong();
                break;
            }
        }
        QVERIFY(quizId != 0);
        auto* outbox = Registry::instance().find<QuizOutbox>();
        outbox->keep(
            {quizId, QString::number(PortalSeed::batchId), QJsonArray{"a"}, "User Submited", 0});
        const auto waitingChips = [this] {
            QList<QQuickItem*> chips;
            for (QQuickItem* chip : shown("quizStatusChip")) {
                const QQuickItem* text = chip->childItems().value(0);
                if (text && text->property("text") == "Waiting to be sent") {
                    chips << chip;
                }
            }
            return chips;
        };
        QTRY_COMPARE(waitingChips().size(), 1);
        QCOMPARE(waitingChips().first()->property("color").value<QColor>(),
                 QColor::fromRgba(AppColors::kAssignmentBlueColor));
        saveShot("quiz-waiting-1280x800");
        resize(500);
        QTRY_COMPARE(waitingChips().size(), 1);
        saveShot("quiz-waiting-500x800");
        resize(1280);
        const qsizetype sent = m_portal.requests("/api/quiz/submit").size();
        m_timing.advance(QuizOutbox::delayMs(0));
        QTRY_COMPARE(m_portal.requests("/api/quiz/submit").size(), sent + 1);
        QTRY_VERIFY(!outbox->isWaiting(quizId));
        QTRY_VERIFY(waitingChips().isEmpty());
    }
};

QEMI_TEST_MAIN(TestQuizView)
#include "test_quiz_view.moc"
