/*
 * Starts an in-process portal with a chosen certificate and connects with a client that does or
 * doesn't trust the test CA. A trusted chain must lead to a normal answer, any other to a failed
 * handshake. A second test covers files that can't be loaded, where the portal has to report
 * failure and stay without TLS.
 */
#include "local_portal.h"
#include "portal_client.h"

#include <QSslCertificate>
#include <QTest>

// The test certificates the build makes: the CA-signed one is trusted through ca.pem, the
// self-signed one by nobody.
class TestPortalTls : public QObject {
    Q_OBJECT

private slots:
    void acceptsOnlyTrustedCertificate_data();
    void acceptsOnlyTrustedCertificate();
    void refusesUnreadableCertificate();
};

void TestPortalTls::acceptsOnlyTrustedCertificate_data() {
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<bool>("trustTestCa");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("signed by the test CA, CA trusted") << "server" << true << true;
    QTest::newRow("signed by the test CA, CA unknown") << "server" << false << false;
    // The CA is trusted in this row too, so the refusal shows that this trust does not stretch to
    // a certificate the CA did not sign.
    QTest::newRow("self-signed") << "selfsigned" << true << false;
}

void TestPortalTls::acceptsOnlyTrustedCertificate() {
    QFETCH(QString, certificate);
    QFETCH(bool, trustTestCa);
    QFETCH(bool, accepted);
    const QString dir = LocalPortal::defaultCertDir();
    LocalPortal portal;
    // The files are set before listen(), and the https scheme below confirms that they took
    // effect.
    QVERIFY(portal.setTlsFiles(dir + '/' + certificate + ".pem", dir + '/' + certificate + ".key"));
    QVERIFY(portal.listen());
    QCOMPARE(portal.baseUrl().scheme(), QStringLiteral("https"));

    PortalClient client(portal.baseUrl());
    // This is a copy of the default configuration, so the added CA applies to this client and does
    // not leak into the next row.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (trustTestCa)
        ssl.addCaCertificates(QSslCertificate::fromPath(dir + "/ca.pem"));
    client.setSslConfiguration(ssl);
    const PortalReply reply = client.get("/appUpdateFile/window/appcast.xml");
    if (accepted) {
        QCOMPARE(reply.status, 200);
        QVERIFY(reply.body.contains("sparkle:version=\"1.0.0\""));
    } else {
        // The connection ends before any HTTP is exchanged, so the error is checked and not a
        // status.
        QCOMPARE(reply.error, QNetworkReply::SslHandshakeFailedError);
    }
}

void TestPortalTls::refusesUnreadableCertificate() {
    LocalPortal portal;
    QVERIFY(!portal.setTlsFiles("/nonexistent/server.pem", "/nonexistent/server.key"));
    const QString dir = LocalPortal::defaultCertDir();
    // This file exists and can be read, so the refusal has to come from its content and not from a
    // missing path.
    QVERIFY(!portal.setTlsFiles(dir + "/server.key", dir + "/server.key")); // key as certificate
    QVERIFY(!portal.isTls());
}

QTEST_GUILESS_MAIN(TestPortalTls)
#include "test_portal_tls.moc"
