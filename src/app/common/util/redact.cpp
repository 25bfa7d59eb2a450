#include "app/common/util/redact.h"

#include <QRegularExpression>

namespace qemi {
namespace {
constexpr QLatin1String kSignInPrefix("qemi://token/");
}

QString redactSecrets(QString text) {
    // The whole token, "/" inside it included, up to the next space, quote or angle bracket; a
    // closing "/" stays.
    static const QRegularExpression link(
        QStringLiteral(R"((qemi://token/)[^\s"'<>]*?(/?)(?=[\s"'<>]|$))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer\s+)[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression query(QStringLiteral(R"(([?&]token=)[^&\s"'#]+)"));
    text.replace(link, QStringLiteral("\\1***\\2"));
    text.replace(bearer, QStringLiteral("\\1***"));
    text.replace(query, QStringLiteral("\\1***"));
    return text;
}

QString redactLink(const QString& link) {
    if (link.startsWith(kSignInPrefix, Qt::CaseInsensitive)) {
        const bool closed = link.size() > kSignInPrefix.size() && link.endsWith(QLatin1Char('/'));
        return link.left(kSignInPrefix.size()) + QStringLiteral("***") +
               (closed ? QStringLiteral("/") : QString());
    }
    return redactSecrets(link);
}

} // namespace qemi
