/*
 * Checks the watermark at two levels: the arithmetic that turns a host and a window size into mark
 * positions, and the QML overlay that draws those marks over live content. The arithmetic needs
 * neither window nor sign-in. The overlay tests start the home state against a local portal, sign
 * in, load a small scene and read the marks back from it, because their text comes from the
 * signed-in student. One portal serves the whole class and has to be listening before the first
 * sign-in.
 */
#include "app/modules/widgets/watermark_grid.h"
#include "app/platform/platform_setup.h"
#include "home_fixture.h"

#include <QFontMetricsF>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

using namespace qemi;
using Host = WatermarkGrid::Host;

// The watermark: its grid per host and window size, and the overlay over content, which lets
// the pointer through.
class TestWatermark : public QObject {
    Q_OBJECT

    LocalPortal m_portal;

    // Takes the y of the first mark of each row: with four columns it reads marks 0, 4, 8 and 12.
    // The argument is also the loop's step, so it must be above zero.
    static QList<double> rows(const QList<QPointF>& marks, int columns) {
        QList<double> list;
        for (qsizetype i = 0; i < marks.size(); i += columns) {
            list << marks.at(i).y();
        }
        return list;
    }
    // Reads the first row only. The marks must hold at least this many entries, which grid()
    // checks before calling.
    static QList<double> columns(const QList<QPointF>& marks, int columns) {
        QList<double> list;
        for (int j = 0; j < columns; ++j) {
            list << marks.at(j).x();
        }
        return list;
    }

private slots:
    void initTestCase() { QVERIFY(m_portal.listen()); }
    void cleanupTestCase() { qemi::test::resetAppState(); }

    // Rows and columns of each host; every mark is produced even where the offsets go negative
    // or past the window.
    void grid_data() {
        QTest::addColumn<Host>("host");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QList<double>>("rowTops");
        QTest::addColumn<QList<double>>("columnLefts");
        // The expected numbers follow a pattern. Across, the step is (1280 + 100) / 5 = 276 and
        // the first mark is at 276 - 100 = 176. Down, the step is (800 + 50) / 5 = 170 and the
        // first row is at half a step less 25, which is 60.
        QTest::newRow("video 1280x800")
            << Host::Video << QSizeF(1280, 800) << QList<double>{60, 230, 400, 570}
            << QList<double>{176, 452, 728, 1004};
        QTest::newRow("video 500x800")
            << Host::Video << QSizeF(500, 800) << QList<double>{60, 230, 400, 570}
            << QList<double>{20, 140, 260, 380};
        // Here 400 / 5 = 80 puts the first column at -20, and 200 / 5 = 40 puts the first row at
        // 20 - 25 = -5. Negative offsets are expected as they are, not clamped to zero.
        QTest::newRow("video narrow and low")
            << Host::Video << QSizeF(300, 150) << QList<double>{-5, 35, 75, 115}
            << QList<double>{-20, 60, 140, 220};
        // Three marks a side, so the divisor is 4, and the first row is a whole step less 50: 850
        // / 4 = 212.5 gives 162.5.
        QTest::newRow("pdf 1280x800")
            << Host::Pdf << QSizeF(1280, 800) << QList<double>{162.5, 375, 587.5}
            << QList<double>{245, 590, 935};
        QTest::newRow("meeting 250x100")
            << Host::Meeting << QSizeF(250, 100) << QList<double>{-12.5, 25, 62.5}
            << QList<double>{-12.5, 75, 162.5};
        // Nothing is rounded to whole pixels: 1101 / 4 = 275.25 across and 751 / 4 = 187.75 down.
        QTest::newRow("notes odd size")
            << Host::Notes << QSizeF(1001, 701) << QList<double>{137.75, 325.5, 513.25}
            << QList<double>{175.25, 450.5, 725.75};
    }
    void grid() {
        QFETCH(Host, host);
        QFETCH(QSizeF, window);
        QFETCH(QList<double>, rowTops);
        QFETCH(QList<double>, columnLefts);
        const QList<QPointF> marks = WatermarkGrid::positions(host, window);
        const int n = static_cast<int>(columnLefts.size());
        // Comes first because a failed QCOMPARE leaves the function, so the indexed reads below
        // run only on a full list.
        QCOMPARE(marks.size(), n * n);
        QCOMPARE(rows(marks, n), rowTops);
        QCOMPARE(columns(marks, n), columnLefts);
        // Row by row, left to right.
        QCOMPARE(marks.last(), QPointF(columnLefts.last(), rowTops.last()));
        QCOMPARE(marks.at(n), QPointF(columnLefts.first(), rowTops.at(1)));
    }

    void suffixes() {
        QCOMPARE(WatermarkGrid::suffix(WatermarkGrid::hostFromName("video")), QString("@QEMI"));
        QCOMPARE(WatermarkGrid::suffix(WatermarkGrid::hostFromName("meeting")), QString("@QEMI"));
        QCOMPARE(WatermarkGrid::suffix(WatermarkGrid::hostFromName("pdf")), QString("@qemi"));
        QCOMPARE(WatermarkGrid::suffix(WatermarkGrid::hostFromName("notes")), QString("@qemi"));
    }

    // The overlay over content in a window: the student's marks, placed for the window's size,
    // recomputed when it changes, and clicks reach the content beneath.
    void overlayOverContent() {
        qemi::test::startHome(m_portal);
        QVERIFY(qemi::test::signIn(m_portal));
        configureApplication();
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/");
        engine.loadData("import QtQuick\nimport Qemi\n"
                        "Window { width: 1280; height: 800; visible: true\n"
                        "  property int clicks: 0\n"
                        "  Rectangle { objectName: 'host'; y: 100; width: 1280; height: 550\n"
                        "    MouseArea { anchors.fill: parent; onClicked: clicks++ }\n"
                        "    Watermark { host: 'video' } } }",
                        QUrl("qrc:/test/watermark.qml"));
        // value(0) gives null when the scene failed to load, so the next check reports it.
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QList<QQuickItem*> marks = qemi::test::findItems(window, "watermarkMark");
        QCOMPARE(marks.size(), 16);
        // Mark 5 is row 1, column 1 of the four by four grid. Its y of 230 belongs to the window's
        // height of 800; the host's own 550 would give a step of 120 and a y of 155.
        QCOMPARE(marks.at(5)->position(), QPointF(452, 230));
        QCOMPARE(marks.at(0)->rotation(), 0.78 * 180 / M_PI);
        const QList<QQuickItem*> lines = marks.at(0)->childItems();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0)->property("text").toString(), QString(PortalSeed::studentEmail));
        QCOMPARE(lines.at(1)->property("text").toString(),
                 QString(PortalSeed::studentName) + "@QEMI");
        QCOMPARE(lines.at(0)->x(), lines.at(1)->x()); // left-aligned with each other
        // The tolerance allows for a rounded alpha: in eight bits 0.38 becomes 97 / 255, about
        // 0.3804.
        QVERIFY(qAbs(lines.at(0)->property("color").value<QColor>().alphaF() - 0.38) < 0.005);
        QCOMPARE(lines.at(0)->property("font").value<QFont>().pixelSize(), 14);

        // A click on a mark's text reaches the content.
        const QPointF onMark =
            marks.at(0)->mapToScene(QPointF(marks.at(0)->width() / 2, marks.at(0)->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, onMark.toPoint());
        QTRY_COMPARE(window->property("clicks").toInt(), 1);

        window->resize(500, 800);
        // The marks are looked up again on each try, so the check holds even if the resize
        // replaces the items. 140 is the second column of the 500 wide case in grid_data().
        QTRY_COMPARE(qemi::test::findItems(window, "watermarkMark").at(1)->x(), 140.0);
    }

    // Markup in the student's name is drawn as the characters it is: a name that would colour
    // itself transparent still shows, tags and all.
    void markupInANameIsDrawnAsText() {
        const QString name = "<font color=\"#00000000\">Ann</font>";
        qemi::test::startHome(m_portal);
        // Set before signing in, so that the profile answer already carries the marked-up name.
        m_portal.setFault("/api/profile", Fault::withValue("data.data.name", name));
        QVERIFY(qemi::test::signIn(m_portal));
        QQmlApplicationEngine engine;
        engine.addImportPath("qrc:/");
        engine.loadData("import QtQuick\nimport Qemi\n"
                        "Window { width: 800; height: 600; visible: true\n"
                        "  Item { anchors.fill: parent; Watermark { host: 'pdf' } } }",
                        QUrl("qrc:/test/watermark-name.qml"));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<QQuickItem*> marks = qemi::test::findItems(window, "watermarkMark");
        QVERIFY(!marks.isEmpty());
        QQuickItem* nameLine = marks.at(0)->childItems().at(1);
        const QString shown = nameLine->property("text").toString();
        QVERIFY(shown.startsWith(name));
        // The text property keeps the tags however they are drawn, so the drawn width is compared
        // too: interpreted as markup, the line would be only as wide as the name without its tags
        // plus the suffix.
        const QFontMetricsF metrics(nameLine->property("font").value<QFont>());
        QCOMPARE(qRound(nameLine->property("contentWidth").toReal()),
                 qRound(metrics.horizontalAdvance(shown)));
        m_portal.clearFaults();
    }
};

QEMI_TEST_MAIN(TestWatermark)
#include "test_watermark.moc"
