#include "app/common/util/redact.h"

#include <QRegularExpression>

namespace qemi {

QString redactSecrets(QString text) {
    static const QRegularExpression link(QStringLiteral(R"((qemi://token/)[^\s"'<>/]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer\s+)[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression query(QStringLiteral(R"(([?&]token=)[^&\s"'#]+)"));
    text.replace(link, QStringLiteral("\\1***"));
    text.replace(bearer, QStringLiteral("\\1***"));
    text.replace(query, QStringLiteral("\\1***"));
    return text;
}

} // namespace qemi
