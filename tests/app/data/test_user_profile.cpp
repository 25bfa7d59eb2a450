/*
 * Fetches one profile from a local portal and uses it as the base for all parsing tests.
 * initTestCase() starts the portal, points the settings at it, stores a token and keeps the served
 * body in m_served. Each row of spoiledProfile then edits a copy of that body at one path and
 * parses it. A row either names the path at which parsing must fail or leaves it empty, meaning
 * that the profile must still parse.
 */
#include "app/common/rest/api/profile_api.h"
#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "app/data/json_reader.h"
#include "app/data/models/user_profile.h"
#include "json_edit.h"
#include "local_portal.h"
#include "test_environment.h"

#include <QSignalSpy>

using namespace qemi;
using qemi::test::editJson;

// Lets the optional travel through QVariant, which addColumn() and QFETCH rely on.
Q_DECLARE_METATYPE(std::optional<QJsonValue>)

// The profile record against the local portal's real answer, spoiled one key at a time.
class TestUserProfile : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    // Fetched once and shared by the tests; editJson() returns a copy, so one row's damage cannot
    // reach the next.
    QJsonValue m_served;

    // Gives the "no value" case the exact column type. The table checks the type of each streamed
    // value, and a bare std::nullopt would not match.
    static std::optional<QJsonValue> removed() { return std::nullopt; }

private slots:
    // The order matters: the portal must listen before its address is used, and both the address
    // and the token must be in place before getProfile() sends the request.
    void initTestCase() {
        qemi::test::resetAppState();
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        Storage::saveValue(m_portal.issueToken());
        DioReply* reply = api::getProfile();
        QSignalSpy finished(reply, &DioReply::finished);
        // Runs the event loop for up to ten seconds, which lets the portal and the client, both in
        // this process, exchange the request and answer.
        QVERIFY(finished.wait(10000));
        QVERIFY2(reply->result().ok(), qPrintable(reply->result().errorText));
        m_served = reply->result().data;
        QVERIFY(m_served.isObject());
    }

    void servedProfileParses() {
        const UserProfile profile = UserProfile::fromJson(m_served);
        // The data block is optional, so it is checked before it is dereferenced below.
        QVERIFY(profile.data);
        const ProfileData& d = *profile.data;
        QVERIFY(d.announcementStripe.contains("</p>"));
        QVERIFY(d.welcomeMessage.contains("Welcome back"));
        QVERIFY(d.welcomeVideo.endsWith("/media/welcome/welcome.mp4"));
        QVERIFY(d.dynamicOptions);
        QCOMPARE(d.dynamicOptions->title, QString("Career Guide"));
        QCOMPARE(d.dynamicOptions->secondaryTitle, QString("Plan Your Next Step"));
        QVERIFY(d.dynamicOptions->url.endsWith("/org/career-guide"));
        QCOMPARE(d.data.id, 1207);
        QCOMPARE(d.data.name, QString("Ayesha Khan"));
        QCOMPARE(d.data.fatherName, QString("Imran Khan"));
        QCOMPARE(d.data.rollNo, QString("QEMI-24-017"));
        QCOMPARE(d.data.verify, 1);
        QCOMPARE(d.data.batch.size(), 1);
        QVERIFY(!d.data.batch.first().title.isEmpty());
        QVERIFY(d.data.zoomLink.contains("/meeting/j/"));
    }

    // In the paths "data" is the outer block and "data.data" the user record inside it. Both hold
    // a batch list, so the protection key is spoiled in each.
    void spoiledProfile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<QJsonValue>>("value");
        QTest::addColumn<QString>("failsAt"); // empty: parses

        const QJsonValue null(QJsonValue::Null);
        // Required keys and their types.
        QTest::newRow("verify null")
            << "data.data.verify" << std::optional(null) << "data.data.verify";
        QTest::newRow("status missing") << "data.data.status" << removed() << "data.data.status";
        QTest::newRow("user batch protection null")
            << "data.data.batch.0.protection" << std::optional(null)
            << "data.data.batch.0.protection";
        QTest::newRow("data batch protection null")
            << "data.batch.0.protection" << std::optional(null) << "data.batch.0.protection";
        QTest::newRow("name a number")
            << "data.data.name" << std::optional(QJsonValue(5)) << "data.data.name";
        // 12.5 is a valid JSON number, so a check for the number type alone would let it through;
        // the id must also be whole.
        QTest::newRow("id not whole")
            << "data.data.id" << std::optional(QJsonValue(12.5)) << "data.data.id";
        QTest::newRow("token revoked text")
            << "data.token.revoked" << std::optional(QJsonValue("no")) << "data.token.revoked";
        QTest::newRow("token missing") << "data.token" << removed() << "data.token";
        QTest::newRow("success missing") << "success" << removed() << "success";
        QTest::newRow("message null") << "message" << std::optional(null) << "message";
        QTest::newRow("announcement missing")
            << "data.announcement_stripe" << removed() << "data.announcement_stripe";
        QTest::newRow("dynamic title null")
            << "data.dynamic_options.title" << std::optional(null) << "data.dynamic_options.title";
        QTest::newRow("google id a number")
            << "data.data.google_id" << std::optional(QJsonValue(7)) << "data.data.google_id";
        // This key may be missing or null, as rows further down show, but a value of the wrong
        // type is still refused.
        QTest::newRow("hardware id an object")
            << "data.data.hardware_id" << std::optional(QJsonValue(QJsonObject{}))
            << "data.data.hardware_id";
        // Defaults and optional blocks.
        QTest::newRow("roll no null") << "data.data.roll_no" << std::optional(null) << "";
        QTest::newRow("address missing") << "data.data.address" << removed() << "";
        QTest::newRow("google id missing") << "data.data.google_id" << removed() << "";
        QTest::newRow("hardware id missing") << "data.data.hardware_id" << removed() << "";
        QTest::newRow("hardware id null") << "data.data.hardware_id" << std::optional(null) << "";
        // An object passes here although it fails for hardware_id, so the parser does not insist
        // on text for the image.
        QTest::newRow("image any")
            << "data.data.image" << std::optional(QJsonValue(QJsonObject{})) << "";
        QTest::newRow("batch empty")
            << "data.data.batch" << std::optional(QJsonValue(QJsonArray{})) << "";
        QTest::newRow("dynamic options null")
            << "data.dynamic_options" << std::optional(null) << "";
        // With the whole block null the profile still parses, but its data is left unset.
        QTest::newRow("data null") << "data" << std::optional(null) << "";
        QTest::newRow("deleted at anything")
            << "data.batch.0.deleted_at" << std::optional(QJsonValue(3)) << "";
    }
    // Runs once per row. Failing rows end inside the first branch; the others go on to check what
    // the parser stored in place of the spoiled value.
    void spoiledProfile() {
        QFETCH(QString, path);
        QFETCH(std::optional<QJsonValue>, value);
        QFETCH(QString, failsAt);
        const QJsonValue body = editJson(m_served, path, value);
        if (!failsAt.isEmpty()) {
            // Caught by hand because the message matters too: it has to name the spoiled key, not
            // just report some error.
            try {
                UserProfile::fromJson(body);
                QFAIL("the profile parsed");
            } catch (const JsonError& e) {
                const QString message = QString::fromUtf8(e.what());
                // The leading " at " anchors the start of the path. With "data.token" expected, a
                // message ending in " at data.data.token" does not match, though a plain suffix
                // test would accept it.
                QVERIFY2(message.endsWith(" at " + failsAt), qPrintable(message));
            }
            return;
        }
        const UserProfile profile = UserProfile::fromJson(body);
        // Nothing lies below a null data block, so this row must return before the dereferences
        // that follow.
        if (path == "data") {
            QVERIFY(!profile.data);
            return;
        }
        QVERIFY(profile.data);
        // These three rows have a visible result to compare; the remaining ones pass by parsing
        // without an exception.
        if (path == "data.data.roll_no") {
            QCOMPARE(profile.data->data.rollNo, QString());
        } else if (path == "data.data.batch") {
            QVERIFY(profile.data->data.batch.isEmpty());
        } else if (path == "data.dynamic_options") {
            QVERIFY(!profile.data->dynamicOptions);
        }
    }

    void bodyMustBeAnObject() {
        // The array wraps a body that parses on its own, so the failure can come just from the
        // type of the outermost value.
        QVERIFY_THROWS_EXCEPTION(JsonError, UserProfile::fromJson(QJsonArray{m_served}));
    }
};

QEMI_TEST_MAIN(TestUserProfile)
#include "test_user_profile.moc"
