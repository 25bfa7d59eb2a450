#include "app/common/util/redact.h"

#include <QRegularExpression>

namespace qemi {
namespace {
constexpr QLatin1String kSignInPrefix("qemi://token/");
}

QString redactSecrets(QString text) {
    // The whole token: every character up to the next space, "/", quotes and brackets inside it
    // included (a sign-in link's token may hold any visible character). Only the link's closing
    // "/" and the quotes, brackets, commas or ";" that close the text around it stay, and never
    // in place of the whole token.
    static const QRegularExpression link(
        QStringLiteral(R"((qemi://token/)(?:\S+?|)(/?["'<>)\]},;]*)(?=\s|$))"),
        QRegularExpression::CaseInsensitiveOption);
    // The same for a bearer header's token.
    static const QRegularExpression bearer(
        QStringLiteral(R"((Bearer\s+)\S+?(["'<>)\]},;]*)(?=\s|$))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression query(QStringLiteral(R"(([?&]token=)[^&\s"'#]+)"));
    text.replace(link, QStringLiteral("\\1***\\2"));
    text.replace(bearer, QStringLiteral("\\1***\\2"));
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
