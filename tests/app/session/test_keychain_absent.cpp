#include "app/common/storage/keychain_token_backend.h"
#include "app/common/storage/storage.h"
#include "test_environment.h"

using namespace qemi;

// Runs on a private session bus that offers no service at all (bare-bus.conf): only there does
// the token go to the file that only the user can read.
class TestKeychainAbsent : public QObject {
    Q_OBJECT
private slots:
    void fileOnlyWithoutACredentialStore() {
        QVERIFY(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY(!KeychainTokenBackend::available());
        qunsetenv("QEMI_TOKEN_STORE");
        Storage::useBackend(nullptr);
        Storage::init();
        QCOMPARE(Storage::backendName(), QString("file"));
        QVERIFY(Storage::isLoaded());
        Storage::saveValue("file-token");
        QCOMPARE(Storage::getValue(), std::optional<QString>("file-token"));
        Storage::clearStorage();
    }
};

QEMI_TEST_MAIN(TestKeychainAbsent)
#include "test_keychain_absent.moc"
