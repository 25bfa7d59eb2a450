/*
 * Parses a request head into method, token, range and keep-alive, working on bytes alone and
 * keeping no state. A malformed request line, token or header line rejects the whole head, whereas
 * an unsupported range is merely dropped. The digit limit is checked before any number is
 * converted, so comparing the bounds cannot overflow.
 */
#include "app/modules/videos/player/relay/relay_request.h"

#include <QList>

namespace qemi {
namespace {

constexpr qsizetype kTokenLength = 32;
constexpr qsizetype kMaxDigits = 18; // any offset below 10^18 fits a qint64

bool isDigits(const QByteArray& text) {
    if (text.isEmpty() || text.size() > kMaxDigits) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool isToken(const QByteArray& text) {
    if (text.size() != kTokenLength) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool RelayRequest::isSingleByteRange(const QByteArray& value) {
    if (!value.startsWith("bytes=")) {
        return false;
    }
    const QByteArray bounds = value.mid(6);
    const qsizetype dash = bounds.indexOf('-');
    // A second dash means several ranges or a negative bound: "bytes=0-1,5-6" stops here, while
    // "bytes=0-1,5" fails later on its comma.
    if (dash < 0 || bounds.indexOf('-', dash + 1) >= 0) {
        return false;
    }
    const QByteArray first = bounds.left(dash);
    const QByteArray last = bounds.mid(dash + 1);
    if (first.isEmpty()) {
        // "bytes=-500" passes; "bytes=-" does not, as isDigits refuses empty text.
        return isDigits(last); // the last n bytes
    }
    if (!isDigits(first)) {
        return false;
    }
    // "bytes=5-" and "bytes=5-5" (one byte) pass, "bytes=5-4" does not.
    return last.isEmpty() || (isDigits(last) && last.toLongLong() >= first.toLongLong());
}

std::optional<RelayRequest> RelayRequest::parse(const QByteArray& head) {
    if (head.size() > kMaxHeadBytes) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = head.split('\n');
    // Trimming removes the "\r" left by splitting at "\n". Two spaces in a row yield an empty
    // fourth part, so such a line is refused.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3) {
        return std::nullopt;
    }
    RelayRequest request;
    request.method = requestLine[0];
    if (request.method != "GET" && request.method != "HEAD") {
        return std::nullopt;
    }
    const QByteArray& version = requestLine[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        return std::nullopt;
    }
    // "/m/<token>" or "/m/<token>/<name>"; the name only gives the player a file extension.
    const QByteArray& target = requestLine[1];
    if (!target.startsWith("/m/")) {
        return std::nullopt;
    }
    const QByteArray rest = target.mid(3);
    const qsizetype slash = rest.indexOf('/');
    request.token = slash < 0 ? rest : rest.left(slash);
    // The length is exact, so a query string straight after the token makes it invalid too.
    if (!isToken(request.token)) {
        return std::nullopt;
    }
    // The version gives the default; a Connection header below may override it either way.
    request.keepAlive = version == "HTTP/1.1";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            return std::nullopt;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "range") {
            // An unsupported form clears the range and the request goes on without one. With
            // repeated headers the last one counts.
            request.range = isSingleByteRange(value) ? value : QByteArray();
        } else if (name == "connection") {
            const QByteArray v = value.toLower();
            // Tested first, so "keep-alive, close" closes.
            if (v.contains("close")) {
                request.keepAlive = false;
            } else if (v.contains("keep-alive")) {
                request.keepAlive = true;
            }
        }
    }
    return request;
}

} // namespace qemi
