#pragma once

#include "app/common/storage/token_backend.h"

namespace qemi {

// Keeps the token in a file that only the user can read (mode 0600 in a 0700 folder). Used where
// the system credential store is not available.
class FileTokenBackend final : public TokenBackend {
public:
    explicit FileTokenBackend(QString path);

    std::optional<QString> read() override;
    bool write(const QString& value) override;
    bool erase() override;
    QString name() const override { return QStringLiteral("file"); }
    QString path() const { return m_path; }

    static QString defaultPath();

private:
    QString m_path;
};

} // namespace qemi
