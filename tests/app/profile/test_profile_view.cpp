/*
 * Opens the home window once and runs the cases in declaration order on that same window and
 * profile controller, so each case starts from the width, page and chosen pictures that the one
 * before left. Items are found by object name, and their absence is checked as well as their
 * place. Clicks go through the real page, while the file picker answers from a function the test
 * installs and a local portal records the requests. The button area case needs to be the first to
 * choose card pictures, and it ends at 1280 wide, where the edit button that the next case clicks
 * exists.
 */
#include "app/modules/profile/controllers/profile_controller.h"
#include "app/platform/file_picker.h"
#include "home_window.h"
#include "test_waits.h"
#include "window_test.h"

#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>

using namespace qemi;

// The profile page in the whole window: where the picture stands by width, one or two columns,
// the card pickers and the button area, the edit button's picture shown at once.
class TestProfileView : public QObject, protected test::WindowTest {
    Q_OBJECT

    ProfileController* m_profile = nullptr;
    // Deleted with its contents when the test object goes, so the pictures stay readable for as
    // long as the page may show them.
    QTemporaryDir m_files;

    // Scene coordinates let items with different parents be compared.
    QRectF scene(QQuickItem* item) const { return item->mapRectToScene(item->boundingRect()); }
    // The suffix of the name selects the file format. A failed save returns an empty path.
    QString picture(const QString& name) {
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        const QString path = m_files.filePath(name);
        return image.save(path) ? path : QString();
    }
    // The form's fields, in order.
    QList<QQuickItem*> fields() const {
        QList<QQuickItem*> list;
        QQuickItem* form = one("profileForm");
        for (QQuickItem* child : form ? form->childItems() : QList<QQuickItem*>()) {
            // An undeclared property reads as an invalid QVariant, so children without a label,
            // such as layout helpers, are left out.
            if (child->property("label").isValid()) {
                list << child;
            }
        }
        return list;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        QVERIFY(openWindow());
        m_profile = m_shell.home->profile();
        HomeController* home = m_shell.home;
        // Id and map have to describe the same sidebar entry, hence index 1 for both.
        home->updateSidebarMenu(1, home->sidebarMenu().at(1).toMap());
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        QTRY_VERIFY(one("profileSubView"));
    }
    // Runs after each case, even a failed one, so a picture chosen for one case is not handed to
    // the next.
    void cleanup() { FilePicker::instance().setAutomaticAnswer({}); }
    void cleanupTestCase() { m_shell.app.reset(); }

    void detailsReadOnly() {
        const QList<QQuickItem*> list = fields();
        QCOMPARE(list.size(), 8);
        QStringList labels;
        for (QQuickItem* f : list) {
            labels << f->property("label").toString();
            QCOMPARE(f->property("readOnly").toBool(), true);
        }
        QCOMPARE(labels, (QStringList{"Full Name", "Father Name", "Phone Number", "Email",
                                      "Batch Id", "Roll No", "Status", "Address"}));
        QCOMPARE(list.first()->property("text").toString(), QString(PortalSeed::studentName));
        QCOMPARE(list.at(6)->property("text").toString(), QString("Verified"));
    }

    void byWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("picture"); // "beside", "above" or "none"
        QTest::addColumn<bool>("twoColumns");
        QTest::addColumn<qreal>("avatarPadding");
        QTest::newRow("500") << 500 << "above" << false << 3.0;
        // 599 and 600 pin the exact switch: one pixel more removes the avatar and its padding of
        // 3. The second column comes later, between 600 and 700, and the avatar returns beside the
        // form between 850 and 900.
        QTest::newRow("599") << 599 << "above" << false << 3.0;
        QTest::newRow("600") << 600 << "none" << false << 0.0;
        QTest::newRow("700") << 700 << "none" << true << 0.0;
        QTest::newRow("850") << 850 << "none" << true << 0.0;
        QTest::newRow("900") << 900 << "beside" << true << 0.0;
    }
    void byWidth() {
        QFETCH(int, width);
        QFETCH(QString, picture);
        QFETCH(bool, twoColumns);
        QFETCH(qreal, avatarPadding);
        QVERIFY(test::resizeWindow(m_window, width, 800));
        QQuickItem* avatar = one("profileAvatar");
        QQuickItem* form = one("profileForm");
        QVERIFY(form);
        // Looked up after the resize: between the narrow and the wide layout the item must be
        // missing, not merely moved.
        QCOMPARE(avatar != nullptr, picture != "none");
        QCOMPARE(one("editProfileImage") != nullptr, picture != "none");
        if (picture == "beside") {
            QVERIFY(scene(avatar).right() <= scene(form).left());
            QCOMPARE(scene(avatar).top(), scene(form).top());
        } else if (picture == "above") {
            QVERIFY(scene(avatar).bottom() <= scene(form).top());
        }
        if (avatar) {
            QCOMPARE(avatar->width(), 120.0);
            QCOMPARE(avatar->property("padding").toReal(), avatarPadding);
        }
        const QList<QQuickItem*> list = fields();
        // The first two fields share a top edge only when they stand side by side: true at 700,
        // false at 600, where the second is below the first.
        QCOMPARE(qFuzzyCompare(scene(list.at(0)).top(), scene(list.at(1)).top()), twoColumns);
        // The card pickers: "Choose File" from 600 on, the lower "  Browse/Choose Photos" below.
        QQuickItem* box = one("cardFrontBox");
        QVERIFY(box);
        QCOMPARE(box->property("wide").toBool(), width >= 600);
    }

    // Nothing in the button area until both card pictures are chosen; then "Save" 140 wide, or
    // "Update" as wide as the form on a narrow window; pressing it says the pictures stay here.
    void buttonArea() {
        QVERIFY(test::resizeWindow(m_window, 1280, 800));
        const QString front = picture("front.png");
        // Must be installed before the click. The lambda holds its own copy of the path.
        FilePicker::instance().setAutomaticAnswer(
            [front] { return std::optional<QString>(front); });
        click(one("cardFrontBox"));
        QTRY_COMPARE(m_profile->cardFrontImage(), front);
        // Gives the page a frame to react to the first picture; otherwise the missing button could
        // just mean it was not built yet.
        QVERIFY(test::waitForFrame(m_window));
        QVERIFY(!one("profileSaveButton"));

        const QString back = picture("back.png");
        FilePicker::instance().setAutomaticAnswer([back] { return std::optional<QString>(back); });
        click(one("cardBackBox"));
        QTRY_VERIFY(one("profileSaveButton"));
        QCOMPARE(one("profileSaveButton")->property("text").toString(), QString("Save"));
        QCOMPARE(one("profileSaveButton")->width(), 140.0);
        m_shell.saveShot("profile-1280");

        QVERIFY(test::resizeWindow(m_window, 500, 800));
        // The button is looked up by name again after the resize, so no pointer from the old
        // layout is used.
        QTRY_COMPARE(one("profileSaveButton")->property("text").toString(), QString("Update"));
        QCOMPARE(one("profileSaveButton")->width(), one("profileButtonArea")->width());
        m_shell.saveShot("profile-500");
        QVERIFY(test::resizeWindow(m_window, 1280, 800));

        // Pressed, it says what becomes of the pictures; nothing goes to the portal.
        ToastModel::instance().clear();
        const int before = static_cast<int>(m_portal.requests().size());
        click(one("profileSaveButton"));
        QTRY_COMPARE(test::toastTitles(),
                     QStringList{"Your card pictures stay on this computer until you sign out."});
        // A request still on its way would not be counted yet, so the count is compared only once
        // the network is quiet.
        QVERIFY(test::waitForNetworkIdle());
        QCOMPARE(static_cast<int>(m_portal.requests().size()), before);
    }

    // The edit button's picture shows in the page's avatar and in the header's at once.
    void editButtonShowsThePictureAtOnce() {
        const QString mine = picture("me.png");
        // Holds the answer back 300 ms, so the header is checked while the upload still runs and
        // the local file is the only source it can have.
        m_portal.setFault("/api/users/profileimage", Fault::delay(300));
        FilePicker::instance().setAutomaticAnswer([mine] { return std::optional<QString>(mine); });
        click(one("editProfileImage"));
        QTRY_VERIFY(m_profile->isUploadingProfileImage());
        QCOMPARE(one("headerAvatar")->property("source").toUrl(), QUrl::fromLocalFile(mine));
        QTRY_VERIFY(!m_profile->isUploadingProfileImage());
        m_portal.clearFaults();
    }

    // A route name the home navigator does not know shows the profile page.
    void unknownRouteShowsTheProfile() {
        Navigator::instance().toNamed("/buyBooksSubView", 1);
        // The profile page was already open, so without this wait the old page could satisfy the
        // check below. The route keeps the unknown name even though the profile is shown.
        QVERIFY(test::waitForPageTransition(m_window, "homeNavigator"));
        QCOMPARE(Navigator::instance().currentRoute(1), QString("/buyBooksSubView"));
        QTRY_VERIFY(one("profileSubView"));
    }
};

QEMI_TEST_MAIN(TestProfileView)
#include "test_profile_view.moc"
