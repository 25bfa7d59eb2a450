#include "app/common/storage/keychain_token_backend.h"
#include "app/common/storage/storage.h"
#include "test_environment.h"

using namespace qemi;

// The credential store itself: runs inside a private session bus with a keyring daemon
// (see CMakeLists.txt), and is skipped where none could be started.
class TestKeychain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!KeychainTokenBackend::plausible()) {
            QSKIP("no session bus: the credential store cannot be reached here");
        }
        try {
            KeychainTokenBackend().read();
        } catch (const std::exception& e) {
            QSKIP(qPrintable(QString("no credential store: ") + e.what()));
        }
    }

    void tokenLivesInTheCredentialStore() {
        Storage::useBackend(std::make_unique<KeychainTokenBackend>("qemi-test"));
        Storage::clearStorage();
        Storage::saveValue("keychain-token");
        Storage::saveValue("other"); // never overwrites
        // Read back through a new backend, as a new process would.
        Storage::useBackend(std::make_unique<KeychainTokenBackend>("qemi-test"));
        QCOMPARE(Storage::getValue(), std::optional<QString>("keychain-token"));
        QCOMPARE(Storage::backendName(), QString("keychain"));
        Storage::clearStorage();
        Storage::useBackend(std::make_unique<KeychainTokenBackend>("qemi-test"));
        QCOMPARE(Storage::getValue(), std::nullopt);
    }
};

QEMI_TEST_MAIN(TestKeychain)
#include "test_keychain.moc"
