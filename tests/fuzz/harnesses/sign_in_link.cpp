// A link handed to the program (a browser's sign-in link, the hand-off line, or the text of a
// link a page in a web view opened): the token it carries and what the logs show of it. The
// first byte chooses whether the rest is put after the sign-in prefix, and whether it arrives
// as the address a page opened (the in-view link text).
#include "fuzz_harness.h"

#include "app/common/util/link_listener.h"
#include "app/common/util/redact.h"
#include "app/common/web/qemi_scheme_handler.h"

#include <QRegularExpression>

namespace qemi::fuzz {
namespace {

const QString kPrefix = QString::fromLatin1(LinkListener::kSignInPrefix);

// Whether a redacted text shows the token. What the redaction writes in place of a token is
// taken out first: the sign-in prefix or "Bearer " with the "***" mask and the closing "/",
// quotes or brackets it keeps at the end of the link. A token such as "*\"" or "/" is found in
// "qemi://token/***\"" or "qemi://token/***/" without a character of it shown.
bool shows(QString text, const QString& token) {
    static const QRegularExpression mask(
        QStringLiteral(R"((qemi://token/|Bearer\s+)\*\*\*/?["'<>)\]},;]*(?=\s|$))"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(mask, QStringLiteral(" "));
    return text.contains(token);
}

} // namespace

int fuzzSignInLink(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t flags = in.byte();
    const bool signIn = flags & 1;
    const bool inView = flags & 2;
    QString link = (signIn ? kPrefix : QString()) + QString::fromUtf8(in.rest());
    if (inView) {
        link = QemiSchemeHandler::linkText(QUrl(link));
    }

    const std::optional<QString> token = LinkListener::tokenFromLink(link);
    const QString redacted = redactLink(link);
    if (link.startsWith(kPrefix, Qt::CaseInsensitive)) {
        const QString tail = redacted.mid(kPrefix.size());
        FUZZ_REQUIRE(tail == QLatin1String("***") || tail == QLatin1String("***/"));
    }
    if (!token) {
        return 0;
    }
    FUZZ_REQUIRE(link.startsWith(kPrefix));
    FUZZ_REQUIRE(!token->isEmpty() && token->size() <= LinkListener::kMaxTokenLength);
    for (const QChar c : *token) {
        FUZZ_REQUIRE(c.unicode() >= 0x21 && c.unicode() <= 0x7e);
    }
    // What a log line shows of a text holding the link, or of the header holding the token.
    FUZZ_REQUIRE(!shows(redactSecrets(QLatin1Char(' ') + link + QLatin1Char(' ')), *token));
    FUZZ_REQUIRE(!shows(redactSecrets(QStringLiteral("Bearer ") + *token), *token));
    FUZZ_REQUIRE(!shows(redacted, *token));
    return 0;
}

} // namespace qemi::fuzz
