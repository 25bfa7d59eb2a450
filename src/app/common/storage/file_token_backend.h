#pragma once

#include "app/common/storage/token_backend.h"

namespace qemi {

// Keeps the token in a file that only the user can read (mode 0600 from its first byte, in a
// 0700 folder). Used where the system has no credential store. Answers at once.
class FileTokenBackend final : public TokenBackend {
public:
    explicit FileTokenBackend(QString path);

    void read(ReadDone done) override;
    void write(const QString& value, Done done) override;
    void erase(Done done) override;
    QString name() const override { return QStringLiteral("file"); }

    // Under the user's data folder.
    static QString defaultPath();

private:
    bool writeFile(const QString& value);

    QString m_path;
};

} // namespace qemi
