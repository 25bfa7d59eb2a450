/*
 * Puts pairs of requesting origin and shown page through WebPermissionPolicy::mayAskAs and
 * compares the answer with the table. In the rows that may ask, both sides are https with the same
 * host and port, while the page's path and query play no part. Only URLs are judged, so the test
 * runs without a GUI.
 */
#include "app/common/web/web_permission_policy.h"

#include <QTest>

using namespace qemi;

// Which page may put a permission request to the student in a view that lets only the page it
// shows ask (the meeting screen).
class TestWebPermissionPolicy : public QObject {
    Q_OBJECT

private slots:
    void onlyTheShownPageOverHttps_data() {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("shownPage");
        QTest::addColumn<bool>("mayAsk");
        const QString page = "https://eu02web.meet.example/wc/845/join?pwd=x";
        QTest::newRow("the shown page") << "https://eu02web.meet.example" << page << true;
        QTest::newRow("host in capitals") << "https://EU02WEB.meet.example" << page << true;
        // QUrl::port() gives 443 here but -1 for the page, so the two match only if the default
        // port is filled in.
        QTest::newRow("default port written out")
            << "https://eu02web.meet.example:443" << page << true;
        QTest::newRow("a frame of another origin") << "https://ads.example" << page << false;
        // The shown host ends in this one, yet a shared parent domain is not enough.
        QTest::newRow("the service's other host") << "https://meet.example" << page << false;
        QTest::newRow("another port") << "https://eu02web.meet.example:8443" << page << false;
        QTest::newRow("http frame of the same host")
            << "http://eu02web.meet.example" << page << false;
        // Origin and page agree here, so plain http alone is the reason for the refusal.
        QTest::newRow("a page over plain http") << "http://meet.example"
                                                << "http://meet.example/j/1" << false;
        QTest::newRow("no origin") << "" << page << false;
    }
    void onlyTheShownPageOverHttps() {
        QFETCH(QString, origin);
        QFETCH(QString, shownPage);
        QFETCH(bool, mayAsk);
        QCOMPARE(WebPermissionPolicy::mayAskAs(QUrl(origin), QUrl(shownPage)), mayAsk);
    }
};

QTEST_GUILESS_MAIN(TestWebPermissionPolicy)
#include "test_web_permission_policy.moc"
