/*
 * Runs a portal with its own TLS certificate on this machine and opens one of its pages in a real
 * web view, first without and then with the test CA in the settings. The portal's request log
 * tells the two outcomes apart. A table then calls WebProfile::acceptsCertificate directly. Qt
 * Test runs the slots in the order declared, and the accepted rows of that table need the CA that
 * acceptedWithTheCa() has set.
 */
#include "../auth/web_test_support.h"
#include "app/common/rest/network_access.h"
#include "app/common/util/app_settings.h"
#include "app/common/web/web_profile.h"
#include "app/platform/platform_setup.h"
#include "local_portal.h"
#include "test_environment.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <memory>

using namespace qemi;

// The web views trust what the rest of the program trusts: a portal whose certificate chains to
// the extra CA of the settings loads, and nothing else that the engine refuses is accepted.
// Trust only grows within a process, so the refusal runs first.
class TestWebCertificates : public QObject {
    Q_OBJECT

    LocalPortal m_portal;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;

    // Reads every certificate in the PEM file, in file order; a file that is not there gives an
    // empty list.
    static QList<QSslCertificate> chain(const QString& name) {
        return QSslCertificate::fromPath(LocalPortal::defaultCertDir() + "/" + name + ".pem");
    }
    // Shows a program web view on the portal's page; true once the view has finished with it.
    bool showPortalPage() {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(m_engine.get());
        // The QML is compiled from memory, so the address given with it is only its base URL and
        // no such resource has to exist.
        component.setData(QStringLiteral("import QtQuick\nimport Qemi\nimport Qemi.Widgets\n"
                                         "Window { width: 800; height: 600; visible: true\n"
                                         "AppWebEngineView { objectName: \"view\"; "
                                         "anchors.fill: parent; url: \"%1\" } }")
                              .arg(m_portal.baseUrl().toString() + "/org/about")
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/Host.qml")));
        // create() returns null when the QML has errors; otherwise the caller owns the window.
        m_window.reset(component.create());
        if (!m_window) {
            qWarning() << component.errorString();
            return false;
        }
        QObject* view = m_window->findChild<QObject*>("view");
        return view && test::waitForPage(view, "/org/about");
    }
    // The window goes before the engine that runs its QML. processEvents() does not carry out
    // deleteLater(), so those deletions are sent explicitly.
    void close() {
        m_window.reset();
        m_engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() {
        const QString certs = LocalPortal::defaultCertDir();
        // When a check fails in initTestCase(), Qt Test skips the test functions.
        QVERIFY(m_portal.setTlsFiles(certs + "/server.pem", certs + "/server.key"));
        QVERIFY(m_portal.listen());
        AppSettings::instance().setPortalUrl(m_portal.baseUrl().toString());
    }
    void cleanup() { close(); }

    void refusedWithoutTheCa() {
        // Must stand before the load: it also fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("certificate of .* refused"));
        // True here means only that the view finished, which a refused load does too; the empty
        // request log shows that nothing was fetched.
        QVERIFY(showPortalPage());
        QCOMPARE(m_portal.requests("/org/about").size(), 0);
        // Passed as overridable, so the refusal comes from the chain and not from the flag.
        QVERIFY(!WebProfile::acceptsCertificate(chain("server"), m_portal.baseUrl(), true));
    }

    void acceptedWithTheCa() {
        AppSettings::instance().setCaFile(LocalPortal::defaultCertDir() + "/ca.pem");
        NetworkAccess::applyTrustSettings();
        QVERIFY(showPortalPage());
        // The portal is shared by all tests and the refused load left its count at 0, so this one
        // request is from the load above.
        QCOMPARE(m_portal.requests("/org/about").size(), 1);
    }

    // Each refused row differs from the first in one column only: the address, the certificate or
    // the overridable flag.
    void onlyAVerifiedChainIsAccepted_data() {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("overridable");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("chains to the CA") << "server"
                                          << "https://127.0.0.1:1/" << true << true;
        QTest::newRow("another name") << "server"
                                      << "https://localhost/" << true << true;
        QTest::newRow("a host the certificate does not name")
            << "server"
            << "https://portal.example/" << true << false;
        QTest::newRow("self-signed") << "selfsigned"
                                     << "https://127.0.0.1:1/" << true << false;
        QTest::newRow("an error the engine will not let pass")
            << "server"
            << "https://127.0.0.1:1/" << false << false;
    }
    void onlyAVerifiedChainIsAccepted() {
        QFETCH(QString, certificate);
        QFETCH(QString, address);
        QFETCH(bool, overridable);
        QFETCH(bool, accepted);
        QCOMPARE(WebProfile::acceptsCertificate(chain(certificate), QUrl(address), overridable),
                 accepted);
    }
};

QEMI_WEB_TEST_MAIN(TestWebCertificates)
#include "test_web_certificates.moc"
