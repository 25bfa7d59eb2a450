/*
 * Connects to the local portal over HTTPS and checks which certificates the client accepts before
 * and after an extra CA is applied. Both tests go through fetchQuizzes, which starts the portal
 * with the named certificate, signs in and requests the quiz list. Applied trust lasts for the
 * whole process, so the order of the tests matters.
 */
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"
#include "app/common/rest/network_access.h"
#include "app/common/util/app_settings.h"
#include "rest_fixture.h"
#include "test_environment.h"

#include <memory>

using namespace qemi;
using namespace qemi::test;

// HTTPS to the local portal: its certificate must chain to a trusted CA; the extra CA of the
// QEMI_CA_FILE setting is trusted once applied. Trust only grows within a process, so the
// refusals run first.
class TestRestTls : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx = std::make_unique<RestFixture>(); }
    void cleanup() { m_fx.reset(); }

    // Qt Test runs the slots in the order they are declared here; moved below the accepting test,
    // the "server" row would no longer be refused.
    void refusedWithoutTrust_data();
    void refusedWithoutTrust();
    void acceptedWithCaFromSetting_data();
    void acceptedWithCaFromSetting();

private:
    ApiResult fetchQuizzes(const QString& certificate);
    std::unique_ptr<RestFixture> m_fx;
};

ApiResult TestRestTls::fetchQuizzes(const QString& certificate) {
    if (!m_fx->start(certificate)) {
        ApiResult none;
        // Status -1 tells a portal that failed to start from a refused certificate, which gives
        // status 0.
        none.statusCode = -1;
        return none;
    }
    m_fx->signIn();
    return waitFor(DioClient().get(m_fx->address(QString::fromLatin1(Endpoints::quiz))));
}

void TestRestTls::refusedWithoutTrust_data() {
    QTest::addColumn<QString>("certificate");
    QTest::newRow("self-signed") << "selfsigned";
    QTest::newRow("signed by a CA nobody trusts yet") << "server";
}

void TestRestTls::refusedWithoutTrust() {
    QFETCH(QString, certificate);
    const ApiResult result = fetchQuizzes(certificate);
    QCOMPARE(int(result.error), int(ApiResult::Error::Tls));
    QCOMPARE(result.statusCode, 0);
    // The handshake fails before any HTTP is exchanged, so the token never leaves the client.
    QVERIFY(m_fx->portal.requests().isEmpty());
}

void TestRestTls::acceptedWithCaFromSetting_data() {
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("signed by the CA of the setting") << "server" << true;
    // Applying a CA must not switch checking off: a certificate outside its chain is still
    // refused.
    QTest::newRow("self-signed stays refused") << "selfsigned" << false;
}

void TestRestTls::acceptedWithCaFromSetting() {
    QFETCH(QString, certificate);
    QFETCH(bool, accepted);
    // The setting has to be in place before applyTrustSettings, and both before the connection is
    // made.
    AppSettings::instance().setCaFile(LocalPortal::defaultCertDir() + "/ca.pem");
    NetworkAccess::applyTrustSettings();
    const ApiResult result = fetchQuizzes(certificate);
    if (accepted) {
        QVERIFY2(result.ok(), qPrintable(result.errorText));
        QCOMPARE(result.statusCode, 200);
        QCOMPARE(m_fx->portal.requests().size(), 1);
    } else {
        QCOMPARE(int(result.error), int(ApiResult::Error::Tls));
    }
}

QEMI_TEST_MAIN(TestRestTls)
#include "test_rest_tls.moc"
