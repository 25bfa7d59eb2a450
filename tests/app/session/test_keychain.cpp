#include "app/common/storage/keychain_token_backend.h"
#include "app/common/storage/storage.h"
#include "test_environment.h"

#include <QSignalSpy>

using namespace qemi;

// The credential store itself: runs inside a private session bus with a keyring daemon
// (see CMakeLists.txt). Run by hand where none runs, it is skipped; where the test command
// started one (QEMI_REQUIRE_KEYRING), a store that does not answer fails it.
class TestKeychain : public QObject {
    Q_OBJECT

    // Installs a backend and waits until its reading has ended.
    static void use(std::unique_ptr<TokenBackend> backend) {
        Storage::useBackend(std::move(backend));
        QTRY_VERIFY(Storage::isLoaded());
    }

private slots:
    void initTestCase() {
        if (!KeychainTokenBackend::available()) {
            if (qEnvironmentVariableIsSet("QEMI_REQUIRE_KEYRING")) {
                QFAIL("the keyring started for this test does not answer on its session bus");
            }
            QSKIP("no credential store on the session bus here");
        }
    }

    void tokenLivesInTheCredentialStore() {
        use(std::make_unique<KeychainTokenBackend>("qemi-test"));
        Storage::clearStorage();
        Storage::saveValue("keychain-token");
        Storage::saveValue("other"); // never overwrites
        // Read back through a new backend, as a new process would.
        use(std::make_unique<KeychainTokenBackend>("qemi-test"));
        QCOMPARE(Storage::getValue(), std::optional<QString>("keychain-token"));
        QCOMPARE(Storage::backendName(), QString("keychain"));
        Storage::clearStorage();
        use(std::make_unique<KeychainTokenBackend>("qemi-test"));
        QCOMPARE(Storage::getValue(), std::nullopt);
    }

    // The store is read in the background: start-up goes on at once, nothing reads a token that
    // has not arrived, and whoever waits for it is called once it has.
    void readingDoesNotBlock() {
        use(std::make_unique<KeychainTokenBackend>("qemi-test"));
        Storage::saveValue("background-token");
        Storage::useBackend(std::make_unique<KeychainTokenBackend>("qemi-test"));
        QVERIFY(!Storage::isLoaded());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Storage::getValue());
        QObject context;
        int calls = 0;
        Storage::whenLoaded(&context, [&] { ++calls; });
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(Storage::getValue(), std::optional<QString>("background-token"));
        Storage::clearStorage();
    }

    // Where the token goes: the credential store whenever the session has one, chosen before
    // it answers and whatever it answers (test_keychain_absent checks a bus without one).
    void credentialStoreWheneverThereIsOne() {
        qunsetenv("QEMI_TOKEN_STORE");
        Storage::useBackend(nullptr);
        Storage::init();
        QCOMPARE(Storage::backendName(), QString("keychain"));
        QTRY_VERIFY(Storage::isLoaded());
        Storage::clearStorage();
    }
};

QEMI_TEST_MAIN(TestKeychain)
#include "test_keychain.moc"
