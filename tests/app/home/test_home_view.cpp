#include "home_window.h"
#include "quick_items.h"
#include "test_waits.h"
#include "window_test.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

using namespace qemi;

// The home frame in the whole window, signed in against the local portal.
class TestHomeView : public QObject, protected test::WindowTest {
    Q_OBJECT

    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
        if (item->objectName() == name) {
            found << item;
        }
        for (QQuickItem* child : item->childItems()) {
            collect(child, name, found);
        }
    }
    QList<QQuickItem*> visibleItems(const QString& name, QQuickItem* root = nullptr) const {
        QList<QQuickItem*> found;
        collect(root ? root : m_window->contentItem(), name, found);
        QList<QQuickItem*> shown;
        for (QQuickItem* item : found) {
            if (item->isVisible()) {
                shown << item;
            }
        }
        return shown;
    }
    void saveShot(const QString& name) { m_shell.saveShot(name); }
    QQuickItem* frameItem() const { return visibleItems("homeView").value(0); }
    void open(int id) {
        m_home->updateSidebarMenu(id, m_home->sidebarMenu().at(id).toMap());
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
    }
    // The header's menu button (a window narrower than 700): the drawer opens; returns its
    // sidebar.
    QQuickItem* openDrawer() {
        QQuickItem* menu = visibleItems("menuButton").value(0);
        QObject* drawer = frameItem()->findChild<QObject*>("homeDrawer");
        if (!menu || !drawer) {
            return nullptr;
        }
        if (!test::transitionsSettled(m_window) || !test::waitForFrame(m_window)) {
            return nullptr;
        }
        test::clickItem(m_window, menu);
        if (!QTest::qWaitFor([drawer] { return drawer->property("position").toReal() == 1.0; },
                             5000)) {
            return nullptr;
        }
        return visibleItems("drawerSidebar").value(0);
    }
    // The window at the given size on the video screen, its sidebar entry fully open (it opens
    // with an animation); sidebar is set to the sidebar (the drawer's on a narrow window).
    void openVideosEntry(int width, int height, QQuickItem*& sidebar) {
        QVERIFY(test::resizeWindow(m_window, width, height));
        open(2);
        sidebar = width < 700 ? openDrawer() : visibleItems("sidebar").value(0);
        QVERIFY(sidebar);
        m_home->toggleVideoExpansion(true);
        QTRY_VERIFY(m_home->videoExpansionExpanded());
        QQuickItem* videos = visibleItems("expandableVideoButton", sidebar).value(0);
        QVERIFY(videos);
        QTRY_COMPARE(videos->property("openness").toReal(), 1.0);
    }
    // Closes the Videos entry (and scrolls the entries back to the top) and goes back to the
    // home page at 1280 × 800.
    void closeVideos(QQuickItem* entries = nullptr) {
        m_home->toggleVideoExpansion(false);
        if (entries) {
            QMetaObject::invokeMethod(entries, "positionViewAtBeginning");
        }
        open(0);
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
    }
    std::unique_ptr<QQuickItem> header(int width) {
        QQmlComponent component(m_shell.app->engine());
        component.setData("import Qemi\nAppHeaderBar { width: " + QByteArray::number(width) +
                              "; height: 120 }",
                          QUrl("qrc:/test/header.qml"));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item) {
            qWarning() << component.errorString();
        }
        return std::unique_ptr<QQuickItem>(item);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/home"});
    }
    void cleanupTestCase() { m_shell.app.reset(); }

    void homeScreen() {
        QTRY_COMPARE(visibleItems("welcomeCard").size(), 1);
        // 13 rows: Buy Books is not drawn.
        QCOMPARE(visibleItems("sidebarEntry", visibleItems("sidebar").value(0)).size(), 13);
        QCOMPARE(visibleItems("selectedBand", visibleItems("sidebar").value(0)).size(), 1);
        QVERIFY(visibleItems("avatarLoading").isEmpty());
        QCOMPARE(visibleItems("headerAvatar").size(), 1);
        QVERIFY(!visibleItems("announcementText").isEmpty());
        saveShot("home-1280x800");
        QVERIFY(visibleItems("menuButton").isEmpty());
        QVERIFY(test::resizeWindow(m_window, 500, 800));
        QCOMPARE(visibleItems("headerNarrow").size(), 1);
        saveShot("home-500x800");
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
    }

    // Below 700 pixels the sections get the whole width: the sidebar goes, and the header's
    // menu button opens the drawer with every entry at a readable width, the selected one
    // marked; choosing one opens it and closes the drawer. The header keeps to two rows, with
    // the search field offered in it.
    void narrowWindowUsesTheDrawer_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sidebar");
        QTest::newRow("700") << 700 << true;
        QTest::newRow("699") << 699 << false;
        QTest::newRow("500") << 500 << false;
    }
    void narrowWindowUsesTheDrawer() {
        QFETCH(int, width);
        QFETCH(bool, sidebar);
        QVERIFY(test::resizeWindow(m_window, width, 800));
        QCOMPARE(visibleItems("sidebar").size(), sidebar ? 1 : 0);
        QCOMPARE(visibleItems("menuButton").size(), sidebar ? 0 : 1);
        QQuickItem* header = visibleItems("headerNarrow").value(0);
        QVERIFY(header);
        QVERIFY2(header->height() <= 2 * 60 + 10 + 0.5,
                 qPrintable(QString::number(header->height())));
        const QList<QQuickItem*> fields =
            visibleItems(width > 900 ? "headerSearch" : "headerSearchNarrow");
        QCOMPARE(fields.size(), 1);
        QVERIFY(fields.first()->isEnabled());
        QQuickItem* frame = frameItem();
        QQuickItem* navigator = nullptr;
        for (QQuickItem* item : visibleItems("homeNavigator")) {
            navigator = item;
        }
        QVERIFY(navigator);
        if (!sidebar) {
            // The sections take the window's width but its margins.
            QVERIFY(navigator->width() >= frame->width() - 32 - 0.5);
            QQuickItem* drawn = openDrawer();
            QVERIFY(drawn);
            QVERIFY(drawn->width() >= 250);
            const QList<QQuickItem*> titles = visibleItems("sidebarEntryTitle", drawn);
            QVERIFY(titles.size() >= 12);
            for (QQuickItem* title : titles) {
                QVERIFY2(title->width() >= title->implicitWidth(),
                         qPrintable(title->property("text").toString()));
            }
            QCOMPARE(visibleItems("selectedBand", drawn).size(), 1);
            if (width == 500) {
                saveShot("home-drawer-500x800");
            }
            QObject* drawer = frame->findChild<QObject*>("homeDrawer");
            QQuickItem* profile = nullptr;
            for (QQuickItem* entry : visibleItems("sidebarEntryButton", drawn)) {
                if (entry->parentItem()->property("title").toString() == "Profile") {
                    profile = entry;
                }
            }
            QVERIFY(profile);
            test::clickItem(m_window, profile);
            QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
            QCOMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                     QString("/profileSubView"));
            QTRY_VERIFY(!drawer->property("visible").toBool());
            open(0);
        }
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
    }

    // Each picture of the home frame is fetched once per profile load, however many items show
    // it (the wide and the narrow header's avatars, the welcome thumbnail drawn again); the next
    // load is served by the image cache.
    void picturesAreFetchedOncePerAddress() {
        QQuickItem* thumbnail = visibleItems("welcomeThumbnail").value(0);
        QQuickItem* avatar = visibleItems("headerAvatar").value(0);
        QVERIFY(thumbnail && avatar);
        const QString thumbnailPath = QUrl(thumbnail->property("source").toString()).path();
        const QString avatarPath = avatar->property("source").toUrl().path();
        QVERIFY(avatarPath.startsWith("/uploads/profileimage/"));
        QVERIFY(!thumbnailPath.isEmpty());
        QTRY_COMPARE(m_portal.requests(thumbnailPath).size(), 1);
        QTRY_COMPARE(m_portal.requests(avatarPath).size(), 1);
        QVERIFY(test::resizeWindow(m_window, 500, 800)); // the narrow header's avatar shows
        const int profileLoads = m_portal.requests("/api/profile").size();
        m_home->getUserProfile();
        QTRY_COMPARE(m_portal.requests("/api/profile").size(), profileLoads + 1);
        QTRY_VERIFY(!m_home->isProfileLoading());
        QTRY_COMPARE(visibleItems("welcomeThumbnail").size(), 1);
        QVERIFY(test::waitForNetworkIdle());
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
        QCOMPARE(m_portal.requests(thumbnailPath).size(), 1);
        QCOMPARE(m_portal.requests(avatarPath).size(), 1);
    }

    // A section opened by its route (a lecture of the Videos entry, a start-up route) marks its
    // sidebar entry and takes its headline, as a click would; a page without an entry of its own
    // leaves the marked entry alone.
    void sidebarFollowsARouteOpenedDirectly() {
        QQuickItem* sidebar = visibleItems("sidebar").value(0);
        QVERIFY(sidebar);
        Navigator::instance().toNamed("/profileSubView", HomeRoutes::navigatorId);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        QCOMPARE(m_home->findMenuItemByIsSelected().value("title").toString(), QString("Profile"));
        QCOMPARE(m_home->property("appTileHeadline").toString(), QString("Profile Details"));
        QTRY_COMPARE(visibleItems("selectedBand", sidebar).size(), 1);
        Navigator::instance().toNamed("/mobileSearchView", HomeRoutes::navigatorId);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        QCOMPARE(m_home->findMenuItemByIsSelected().value("title").toString(), QString("Profile"));
        Navigator::instance().back(HomeRoutes::navigatorId);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        open(0);
        QCOMPARE(m_home->findMenuItemByIsSelected().value("title").toString(), QString("Home"));
    }

    // With the Videos entry open, the entries scroll in their own area above "Powered By QEMI":
    // nothing is drawn over the footer, and the last entry can be scrolled into view above it.
    void sidebarEntriesScrollAboveTheFooter_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1280x800") << 1280 << 800;
        QTest::newRow("500x800") << 500 << 800;
        QTest::newRow("1280x600") << 1280 << 600;
    }
    void sidebarEntriesScrollAboveTheFooter() {
        QFETCH(int, width);
        QFETCH(int, height);
        QQuickItem* sidebar = nullptr;
        openVideosEntry(width, height, sidebar);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto* entries = qobject_cast<QQuickItem*>(visibleItems("sidebarEntries", sidebar).value(0));
        QQuickItem* footer = visibleItems("poweredBy", sidebar).value(0);
        QVERIFY(entries && footer);
        QVERIFY(entries->clip());
        QVERIFY(test::waitForFrame(m_window));
        const QRectF list =
            entries->mapRectToScene(QRectF(0, 0, entries->width(), entries->height()));
        const QRectF foot = footer->mapRectToScene(QRectF(0, 0, footer->width(), footer->height()));
        QVERIFY2(list.bottom() <= foot.top(),
                 qPrintable(QString("%1 > %2").arg(list.bottom()).arg(foot.top())));
        // The last entry (Logout) scrolls into the area, above the footer (once the list has
        // laid out the opened group: the end is asked for again until it holds).
        const auto lastEntryRect = [&] {
            QMetaObject::invokeMethod(entries, "positionViewAtEnd");
            QQuickItem* last = nullptr;
            for (QQuickItem* entry : visibleItems("sidebarEntry", sidebar)) {
                if (!last ||
                    entry->mapToScene(QPointF(0, 0)).y() > last->mapToScene(QPointF(0, 0)).y()) {
                    last = entry;
                }
            }
            return last ? last->mapRectToScene(QRectF(0, 0, last->width(), last->height()))
                        : QRectF();
        };
        QTRY_VERIFY(!lastEntryRect().isNull() && lastEntryRect().bottom() <= foot.top() + 0.5);
        QVERIFY(test::waitForFrame(m_window));
        const QRectF lastRect = lastEntryRect();
        QVERIFY(lastRect.bottom() <= foot.top() + 0.5);
        QVERIFY(lastRect.top() >= list.top() - 0.5);
        saveShot(QString("sidebar-videos-open-%1x%2").arg(width).arg(height));
        closeVideos(entries);
    }

    // Every entry's title, and each category's under the open Videos entry, keeps room for its
    // first letters down to the narrow window (where the drawer shows them); the chevrons give
    // way on a narrow sidebar rather than leave a title only an ellipsis.
    void sidebarTitlesKeepRoom_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("chevron");
        QTest::newRow("1280") << 1280 << true;
        QTest::newRow("500: the drawer") << 500 << true;
    }
    void sidebarTitlesKeepRoom() {
        QFETCH(int, width);
        QFETCH(bool, chevron);
        QQuickItem* sidebar = nullptr;
        openVideosEntry(width, 800, sidebar);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QList<QQuickItem*> titles = visibleItems("sidebarEntryTitle", sidebar);
        const QList<QQuickItem*> categories = visibleItems("expansionTileTitle", sidebar);
        QVERIFY(titles.size() >= 12);
        QVERIFY(!categories.isEmpty());
        for (QQuickItem* title : titles + categories) {
            const QString text = title->property("text").toString();
            QVERIFY2(title->width() >= qMin(title->implicitWidth(), 30.0),
                     qPrintable(QString("%1: %2 of %3")
                                    .arg(text)
                                    .arg(title->width())
                                    .arg(title->implicitWidth())));
        }
        QCOMPARE(visibleItems("videosEntryChevron", sidebar).size(), chevron ? 1 : 0);
        saveShot(QString("sidebar-titles-%1x800").arg(width));
        closeVideos();
    }

    void headerBreakpoint_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("901") << 901 << true;
        QTest::newRow("900") << 900 << false;
    }
    void headerBreakpoint() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        auto bar = header(width);
        QVERIFY(bar);
        QCOMPARE(visibleItems("headerWide", bar.get()).size(), wide ? 1 : 0);
        QCOMPARE(visibleItems("headerNarrow", bar.get()).size(), wide ? 0 : 1);
    }

    void mobileSearchFiltered() {
        Navigator::instance().toNamed("/mobileSearchView", HomeRoutes::navigatorId);
        QTRY_COMPARE(visibleItems("mobileTile").size(), 12);
        m_home->filterMenuItems("u");
        QTRY_COMPARE(visibleItems("mobileTile").size(), 5);
        QQuickItem* field = visibleItems("mobileSearchField").value(0);
        QVERIFY(field);
        field->setProperty("text", "u");
        QTRY_COMPARE(visibleItems("mobileTile").size(), 5);
        saveShot("mobile-search-u");
        field->setProperty("text", "");
        QTRY_COMPARE(visibleItems("mobileTile").size(), 12);
        Navigator::instance().back(HomeRoutes::navigatorId);
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
    }

    void contentPages_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("shot");
        QTest::newRow("about") << 10 << "More About QEMI"
                               << "about";
        QTest::newRow("discover") << 6 << "Plan Your Next Step"
                                  << "discover";
    }
    void contentPages() {
        QFETCH(int, id);
        QFETCH(QString, heading);
        QFETCH(QString, shot);
        if (!QFile::exists(":/Qemi/Widgets/web/AppWebEngineView.qml")) {
            QSKIP("this build has no web view component yet");
        }
        open(id);
        QTRY_COMPARE(visibleItems("contentHeading").size(), 1);
        QCOMPARE(visibleItems("contentHeading").first()->property("text").toString(), heading);
        QTRY_COMPARE(visibleItems("contentWebView").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            !visibleItems("contentWebView").first()->property("loading").toBool(), 20000);
        saveShot(shot);
        open(0);
        // The web view went with its page.
        QTRY_COMPARE(visibleItems("contentWebView").size(), 0);
    }

    void logoutDialogAsksAndCancels() {
        QObject* dialog = frameItem()->findChild<QObject*>("logoutDialog");
        QVERIFY(dialog);
        open(13);
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(dialog->property("title").toString(), QString("Logout?"));
        saveShot("logout-dialog");
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(Storage::getValue().has_value());
        QCOMPARE(Navigator::instance().stackNames(0), QStringList{"/home"});
    }

    void closeDrawerClosesTheDrawer() {
        QObject* drawer = frameItem()->findChild<QObject*>("homeDrawer");
        QVERIFY(drawer);
        QMetaObject::invokeMethod(drawer, "open");
        QTRY_VERIFY(drawer->property("opened").toBool());
        open(5);
        QTRY_VERIFY(!drawer->property("visible").toBool());
        open(0);
    }

    // Every section opened is pushed; a page of a route opened again above it lets its items
    // go, so a student going back and forth does not keep every page ever seen. Going back to
    // such a page builds it again.
    void reopenedSectionsKeepOnePageEach() {
        QQuickItem* navigator = nullptr;
        for (QQuickItem* item : visibleItems("homeNavigator")) {
            navigator = item;
        }
        QVERIFY(navigator);
        const auto builtPages = [navigator] {
            QList<QQuickItem*> hosts;
            collect(navigator, "pageHost", hosts);
            QStringList built;
            for (QQuickItem* host : hosts) {
                if (!host->property("page").isNull()) {
                    built << host->property("routeName").toString();
                }
            }
            built.sort();
            return built;
        };
        const qsizetype depth = Navigator::instance().stackNames(HomeRoutes::navigatorId).size();
        for (int id : {3, 4, 3, 4, 3}) {
            open(id);
        }
        QCOMPARE(Navigator::instance().stackNames(HomeRoutes::navigatorId).size(), depth + 5);
        const QStringList once = builtPages();
        QTRY_COMPARE(builtPages().count("/quizSubView"), 1);
        QTRY_COMPARE(builtPages().count("/assignmentSubView"), 1);
        QCOMPARE(builtPages().size(), once.size() - (once.count("/quizSubView") - 1) -
                                          (once.count("/assignmentSubView") - 1));
        QVERIFY(Navigator::instance().back(HomeRoutes::navigatorId));
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        QCOMPARE(Navigator::instance().currentRoute(HomeRoutes::navigatorId),
                 QString("/assignmentSubView"));
        QTRY_COMPARE(visibleItems("pageHost", navigator).size(), 1);
        QVERIFY(!visibleItems("pageHost", navigator).first()->property("page").isNull());
        open(0);
    }
};

QEMI_TEST_MAIN(TestHomeView)
#include "test_home_view.moc"
