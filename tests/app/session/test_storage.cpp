#include "app/common/storage/file_token_backend.h"
#include "app/common/storage/storage.h"
#include "test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace qemi;

class TestStorage : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() const { return m_dir.path() + "/session/user_token"; }

private slots:
    void init() {
        QFile::remove(path());
        Storage::useBackend(std::make_unique<FileTokenBackend>(path()));
    }

    void savesOnlyWhenNoneIsStored() {
        QCOMPARE(Storage::getValue(), std::nullopt);
        Storage::saveValue("first-token");
        Storage::saveValue("second-token"); // succeeds, changes nothing
        QCOMPARE(Storage::getValue(), std::optional<QString>("first-token"));
        // A new process reads what was stored.
        Storage::useBackend(std::make_unique<FileTokenBackend>(path()));
        QCOMPARE(Storage::getValue(), std::optional<QString>("first-token"));
    }

    void clearErasesTheStore() {
        Storage::saveValue("abc");
        Storage::clearStorage();
        QCOMPARE(Storage::getValue(), std::nullopt);
        QVERIFY(!QFile::exists(path()));
        Storage::saveValue("new");
        QCOMPARE(Storage::getValue(), std::optional<QString>("new"));
    }

    void emptyTokenIsAValue() {
        Storage::saveValue("");
        QCOMPARE(Storage::getValue(), std::optional<QString>(""));
        Storage::saveValue("later");
        QCOMPARE(Storage::getValue(), std::optional<QString>(""));
    }

    // Private whatever the umask, also when a file readable by others was there before.
    void fallbackFileIsPrivate() {
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QFile old(path());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QVERIFY(old.setPermissions(old.permissions() | QFileDevice::ReadOther));
        Storage::clearStorage();
        const mode_t umaskBefore = umask(0);
        Storage::saveValue("secret");
        umask(umaskBefore);
        const QFileInfo file(path());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        QVERIFY(file.permissions() & QFileDevice::ReadOwner);
        QVERIFY(!(file.permissions() & others));
        const QFileInfo dir(file.absolutePath());
        QVERIFY(!(dir.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
        // Nothing but the token file is left in its folder.
        QCOMPARE(QDir(file.absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"user_token"}));
    }

    void unwritableStoreFailsTheSave() {
        // A file where the folder should be: nothing can be written.
        QFile blocker(m_dir.path() + "/blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Storage::useBackend(std::make_unique<FileTokenBackend>(m_dir.path() + "/blocked/token"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Storage::saveValue("x"));
        QCOMPARE(Storage::getValue(), std::nullopt);
    }

    void defaultBackendHonoursTheSetting() {
        // The tests force the file store; a fresh start picks it and keeps it under the user's
        // data folder.
        Storage::useBackend(nullptr);
        Storage::init();
        QCOMPARE(Storage::backendName(), QString("file"));
        QVERIFY(FileTokenBackend::defaultPath().startsWith(test::userFolder()));
    }
};

QEMI_TEST_MAIN(TestStorage)
#include "test_storage.moc"
