/*
 * Drives picture loading against local servers and checks what was sent, what was kept and what
 * was refused. An image takes headers and an address and goes from Null through Loading to Ready
 * or Error; the tests set that status against the requests the server recorded. Two things are
 * shared by the whole process: the portal address in the settings, which decides where credentials
 * may go, and the pictures already fetched. Tests that change the address therefore put it back,
 * and tests that depend on a new fetch clear the kept pictures or use an address not fetched
 * before.
 */
#include "app/common/rest/guarded_get.h"
#include "app/common/rest/network_access.h"
#include "app/common/rest/qml_network_access.h"
#include "app/common/session/session.h"
#include "app/common/util/app_settings.h"
#include "app/modules/widgets/image_fetch.h"
#include "app/modules/widgets/network_image.h"
#include "app/platform/file_picker.h"
#include "local_portal.h"
#include "scripted_server.h"
#include "test_environment.h"
#include "test_waits.h"

#include <QImage>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace qemi;
using qemi::test::ScriptedServer;

// The image part of loadableImage: headers, progress and failure, against a real server.
class TestNetworkImage : public QObject {
    Q_OBJECT
    LocalPortal m_portal;
    // Issued once in initTestCase() and sent as the bearer token wherever a test needs to
    // recognise the student's credentials.
    QString m_token;

    QString profileImageUrl() const {
        return m_portal.baseUrl().toString() + "/uploads/profileimage/" +
               m_portal.profileImageName();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_portal.listen());
        // headersFor() measures each address against this setting, so without it the Authorization
        // header the tests look for would not be sent to the local portal.
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        m_token = m_portal.issueToken();
    }

    void loadsWithTheGivenHeaders() {
        NetworkImage image;
        QSignalSpy status(&image, &NetworkImage::statusChanged);
        // The headers go first: with no QML engine building the image, setSource() starts the
        // fetch at once, as the Loading status right after it shows.
        image.setHeaders({{"Authorization", "Bearer " + m_token}, {"X-Extra", "1"}});
        image.setSource(QUrl(profileImageUrl()));
        QCOMPARE(image.status(), NetworkImage::Loading);
        QTRY_COMPARE(image.status(), NetworkImage::Ready);
        QVERIFY(image.bytesReceived() > 0);
        const auto requests =
            m_portal.requests("/uploads/profileimage/" + m_portal.profileImageName());
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.last().header("authorization"), ("Bearer " + m_token).toUtf8());
        QCOMPARE(requests.last().header("x-extra"), QByteArray("1"));
    }

    // Built from QML, the address may be set before the headers: the fetch waits for both, so
    // the portal gets one request, with the credentials.
    void builtFromQmlFetchesOnceWithItsHeaders() {
        // A picture kept from an earlier test could be shown without a request, and the count
        // below would not be 1.
        ImageFetch::clear();
        m_portal.clearRequests();
        NetworkImage image;
        // Between classBegin() and componentComplete() the setters only record their values, which
        // is why the status is still Null once both are set.
        static_cast<QQmlParserStatus&>(image).classBegin(); // as the QML engine does
        image.setSource(QUrl(profileImageUrl()));
        image.setHeaders({{"Authorization", "Bearer " + m_token}});
        QCOMPARE(image.status(), NetworkImage::Null);
        image.componentComplete();
        QTRY_COMPARE(image.status(), NetworkImage::Ready);
        // Ready arrives with the first answer; waiting for the network to fall quiet gives a
        // surplus second request time to be recorded before the count.
        QVERIFY(test::waitForNetworkIdle());
        const auto requests =
            m_portal.requests("/uploads/profileimage/" + m_portal.profileImageName());
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("authorization"), ("Bearer " + m_token).toUtf8());
    }

    // Images of one address share one fetch while it runs; an image made later, or an image
    // dropped while it waited, costs no request; after the session's end the picture is fetched
    // again. A failure is not kept.
    void oneFetchPerAddress() {
        NetworkImage::clearCache();
        const QString path = "/uploads/profileimage/" + m_portal.profileImageName();
        m_portal.clearRequests();
        NetworkImage first;
        // On the heap so that it can be destroyed while the fetch it shares is running; the fetch
        // must still finish for the other two images.
        auto dropped = std::make_unique<NetworkImage>();
        NetworkImage second;
        first.setSource(QUrl(profileImageUrl()));
        dropped->setSource(QUrl(profileImageUrl()));
        second.setSource(QUrl(profileImageUrl()));
        dropped.reset();
        QTRY_COMPARE(first.status(), NetworkImage::Ready);
        QTRY_COMPARE(second.status(), NetworkImage::Ready);
        NetworkImage later;
        later.setSource(QUrl(profileImageUrl()));
        // Compared without waiting: a kept picture is ready inside setSource(), before the event
        // loop runs again.
        QCOMPARE(later.status(), NetworkImage::Ready);
        QCOMPARE(m_portal.requests(path).size(), 1);

        NetworkImage::clearCache();
        NetworkImage afterTheSession;
        afterTheSession.setSource(QUrl(profileImageUrl()));
        QTRY_COMPARE(afterTheSession.status(), NetworkImage::Ready);
        // One request from before the clearing and one after it.
        QCOMPARE(m_portal.requests(path).size(), 2);

        const QString missing = "/uploads/profileimage/missing.png";
        NetworkImage failed;
        failed.setSource(QUrl(m_portal.baseUrl().toString() + missing));
        QTRY_COMPARE(failed.status(), NetworkImage::Error);
        // The second image asks again instead of inheriting the first one's failure, hence two
        // requests for the missing picture.
        NetworkImage retried;
        retried.setSource(QUrl(m_portal.baseUrl().toString() + missing));
        QTRY_COMPARE(retried.status(), NetworkImage::Error);
        QCOMPARE(m_portal.requests(missing).size(), 2);
    }

    // An answer that yields no picture has to end in Error. QTRY_COMPARE polls until its timeout,
    // so an image stuck in Loading would fail here as well.
    void failureIsReported() {
        NetworkImage image;
        image.setSource(QUrl(m_portal.baseUrl().toString() + "/uploads/profileimage/none.png"));
        QTRY_COMPARE(image.status(), NetworkImage::Error);
        NetworkImage notAnImage;
        notAnImage.setSource(QUrl(m_portal.baseUrl().toString() + "/org/about"));
        QTRY_COMPARE(notAnImage.status(), NetworkImage::Error);
    }

    // The base address is read from the settings, which initTestCase() has filled by the time the
    // rows are built. The last row shows that the port counts as well as the host.
    void credentialsOnlyGoToThePortal_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("credentials");
        const QString base = AppSettings::instance().portalUrl();
        QTest::newRow("portal") << base + "/uploads/x.png" << true;
        QTest::newRow("other host") << "https://cdn.example/x.png" << false;
        QTest::newRow("other port") << "http://127.0.0.1:1/x.png" << false;
    }
    void credentialsOnlyGoToThePortal() {
        QFETCH(QString, url);
        QFETCH(bool, credentials);
        // The filter removes the two identifying headers for a foreign address and leaves Accept
        // in place, so a picture elsewhere can still be requested.
        const QVariantMap sent = NetworkImage::headersFor(
            QUrl(url),
            {{"Authorization", "Bearer t"}, {"Hardware-Id", "h"}, {"Accept", "image/*"}});
        QCOMPARE(sent.contains("Authorization"), credentials);
        QCOMPARE(sent.contains("Hardware-Id"), credentials);
        QVERIFY(sent.contains("Accept"));
    }

    // A portal image that redirects to another origin: the image loads, and neither the token
    // nor the device identity follows the redirect (each hop gets the headers chosen for it).
    void credentialsDoNotFollowARedirect() {
        // The roles are swapped here: the scripted server stands as the portal, and the usual
        // local portal plays the other origin that the redirect leads to.
        ScriptedServer portal;
        QVERIFY(portal.listen());
        const QString path = "/uploads/profileimage/" + m_portal.profileImageName();
        portal.redirect("/img.png", 302, (m_portal.baseUrl().toString() + path).toUtf8());
        // Must precede setSource(), because the first hop gets its credentials only if its address
        // matches the configured portal.
        AppSettings::instance().setPortalUrl(portal.baseUrl());
        m_portal.clearRequests();
        NetworkImage image;
        image.setHeaders({{"Authorization", "Bearer " + m_token}, {"Hardware-Id", "device-1"}});
        image.setSource(QUrl(portal.baseUrl() + "/img.png"));
        QTRY_COMPARE(image.status(), NetworkImage::Ready);
        // Put back before the comparisons below, since a failing one leaves the function and later
        // tests would inherit the scripted server's address.
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
        QCOMPARE(portal.received().size(), 1);
        QCOMPARE(portal.received().first().header("hardware-id"), QByteArray("device-1"));
        const QList<RecordedRequest> followed = m_portal.requests(path);
        QCOMPARE(followed.size(), 1);
        QVERIFY(!followed.first().hasHeader("authorization"));
        QVERIFY(!followed.first().hasHeader("hardware-id"));
    }

    // An answer past its cap is given up, whether its length is announced or only counted as it
    // arrives; an image that large fails as a broken one does.
    void oversizedAnswersAreGivenUp_data() {
        QTest::addColumn<bool>("sized");
        QTest::newRow("announced") << true;
        QTest::newRow("counted") << false;
    }
    void oversizedAnswersAreGivenUp() {
        QFETCH(bool, sized);
        ScriptedServer server;
        QVERIFY(server.listen());
        // The cap is inclusive: with maxBytes at 1000, a body of 1000 bytes passes and one of 1001
        // is refused.
        server.answer("/small", "text/plain", QByteArray(1000, 'x'), sized);
        server.answer("/large", "text/plain", QByteArray(1001, 'x'), sized);
        QStringList outcomes;
        for (const char* path : {"/small", "/large"}) {
            GuardedGet::Options options;
            options.maxBytes = 1000;
            GuardedGet* get = GuardedGet::start(QUrl(server.baseUrl() + path), options);
            QSignalSpy finished(get, &GuardedGet::finished);
            if (QByteArray(path) == "/large") {
                // ignoreMessage() also demands the message: the test fails if the warning never
                // comes. It is registered for the large answer only.
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("larger than 1000 bytes"));
            }
            QVERIFY(finished.wait(10000));
            outcomes << QStringLiteral("%1 %2").arg(int(get->error())).arg(get->body().size());
        }
        // The refused answer has an empty body, so the bytes that arrived before the cap was hit
        // are not handed on.
        QCOMPARE(outcomes,
                 (QStringList{QStringLiteral("%1 1000").arg(int(GuardedGet::Error::None)),
                              QStringLiteral("%1 0").arg(int(GuardedGet::Error::TooLarge))}));

        // Eight signature bytes in front of kMaxImageBytes zeros make the answer eight bytes too
        // long.
        const QByteArray png =
            QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(ImageFetch::kMaxImageBytes, '\0');
        server.answer("/huge.png", "image/png", png, sized);
        NetworkImage image;
        // These bytes would not decode either, so Error alone proves little; the required warning
        // shows that the size was the reason.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("larger than"));
        image.setSource(QUrl(server.baseUrl() + "/huge.png"));
        QTRY_COMPARE(image.status(), NetworkImage::Error);
    }

    // Pictures fetched with credentials never reach the disk cache (it is keyed by address
    // alone), and a fetch still on its way when the session ends is dropped: nothing it brings
    // is kept for the next student.
    void whatOutlivesTheSession() {
        // The disk cache is created on demand, and the check below needs one to look into.
        if (!NetworkAccess::imageCache()) {
            NetworkAccess::initImageCache();
        }
        NetworkImage::clearCache();
        const QUrl url(profileImageUrl());
        const QVariantMap headers{{"Authorization", "Bearer " + m_token}};
        {
            NetworkImage image;
            image.setHeaders(headers);
            image.setSource(url);
            QTRY_COMPARE(image.status(), NetworkImage::Ready);
        }
        QVERIFY(!NetworkAccess::imageCache()->metaData(url).isValid());

        // Without this the picture loaded above would be ready at once, and there would be no
        // running fetch to interrupt.
        NetworkImage::clearCache();
        NetworkImage image;
        image.setHeaders(headers);
        image.setSource(url);
        QCOMPARE(image.status(), NetworkImage::Loading);
        // No event loop has run since setSource(), so the fetch is certainly unfinished. The
        // waiting image turns to Error within this call.
        NetworkImage::clearCache(); // as the session's end does
        QCOMPARE(image.status(), NetworkImage::Error);
        // Leaves time for a late answer to arrive, so the next check would notice if it were kept.
        QVERIFY(test::waitForNetworkIdle());
        QVERIFY(!ImageFetch::cached(url, headers));
    }

    // A local file is shown only when the student chose it in this session: an address from
    // the portal's data never opens one, nor a file on another host (a network share).
    void localFilesOnlyWhenChosen() {
        QTemporaryDir dir;
        const QString path = dir.filePath("picked.png");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path));
        // The status is read straight after setSource(), so a local file has to be accepted or
        // refused within that call.
        const auto statusOf = [](const QUrl& url) {
            NetworkImage image;
            image.setSource(url);
            return image.status();
        };
        // Each expected warning is used up by one message, so it is registered again before every
        // refused address.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not choose"));
        QCOMPARE(statusOf(QUrl::fromLocalFile(path)), NetworkImage::Error);

        QObject asker;
        bool answered = false;
        // The picker answers with this path instead of asking, and that answer is what marks the
        // file as chosen.
        FilePicker::instance().setAutomaticAnswer([path] { return path; });
        FilePicker::instance().pickImage("Choose", &asker, [&](const auto&) { answered = true; });
        QTRY_VERIFY(answered);
        // The picker is a single shared instance, so the prepared answer is removed before
        // anything else can use it.
        FilePicker::instance().setAutomaticAnswer({});
        QCOMPARE(statusOf(QUrl::fromLocalFile(path)), NetworkImage::Ready);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not choose"));
        QCOMPARE(statusOf(QUrl("file://fileserver/share/picked.png")), NetworkImage::Error);

        // The same file that was ready above is refused again, because the choice ends with the
        // session.
        Session::instance().end();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not choose"));
        QCOMPARE(statusOf(QUrl::fromLocalFile(path)), NetworkImage::Error);
    }

    // What Qt Quick loads by itself (an <img> in the portal's rich text) goes through the
    // request policy: loopback http and https only, no cookie or credential, every redirect
    // checked; a file on another host is never opened.
    void qmlLoadsOnlyWhatThePolicyAllows() {
        QQmlEngine engine;
        QmlNetworkAccess::install(&engine);
        QNetworkAccessManager* manager = engine.networkAccessManager();
        QVERIFY(qobject_cast<QmlNetworkAccess*>(manager));
        ScriptedServer server;
        QVERIFY(server.listen());
        server.answer("/a.png", "image/png", "png");
        server.redirect("/away.png", 302, "http://media.example/a.png");
        const auto fetch = [manager](const QString& url) {
            QNetworkRequest request{QUrl(url)};
            // Added on purpose, so that its absence at the server shows it was stripped on the
            // way.
            request.setRawHeader("Authorization", "Bearer T0K");
            QNetworkReply* reply = manager->get(request);
            QSignalSpy done(reply, &QNetworkReply::finished);
            done.wait(10000);
            // deleteLater() takes effect only when the event loop runs again, so the reply can
            // still be read on the next line. A failed request comes back as an empty array.
            reply->deleteLater();
            return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        };
        QCOMPARE(fetch(server.baseUrl() + "/a.png"), QByteArray("png"));
        QVERIFY(!server.received().constFirst().hasHeader("authorization"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QML request refused"));
        QCOMPARE(fetch("http://media.example/b.png"), QByteArray());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QML redirect not followed"));
        QCOMPARE(fetch(server.baseUrl() + "/away.png"), QByteArray());
        // The picture and the redirecting address each reached the server once.
        QCOMPARE(server.received().size(), 2);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("another host is not opened"));
        QCOMPARE(engine.interceptUrl(QUrl("file://fileserver/share/a.png"),
                                     QQmlAbstractUrlInterceptor::UrlString),
                 QUrl());
        // Only the address is judged, so no such file has to exist. A path on this machine comes
        // back unchanged, while the one naming a host became an empty address.
        const QUrl local = QUrl::fromLocalFile("/tmp/a.png");
        QCOMPARE(engine.interceptUrl(local, QQmlAbstractUrlInterceptor::UrlString), local);
    }

    // The picture shares the configured portal's origin, so a foreign origin cannot be why the
    // header is dropped; what remains is plain http to a host that is not loopback. Only the
    // header choice is computed, and nothing is sent.
    void credentialsNeverOverPlainHttpToARemotePortal() {
        AppSettings::instance().setPortalUrl("http://portal.example");
        const QVariantMap sent = NetworkImage::headersFor(QUrl("http://portal.example/a.png"),
                                                          {{"Authorization", "Bearer t"}});
        QVERIFY(!sent.contains("Authorization"));
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
    }
};

QEMI_TEST_MAIN(TestNetworkImage)
#include "test_network_image.moc"
