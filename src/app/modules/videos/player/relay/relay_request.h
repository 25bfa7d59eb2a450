#pragma once

#include <QByteArray>
#include <optional>

namespace qemi {

// The head of one request the player sends to the media relay, read strictly: a GET or HEAD of
// "/m/<token>/<name>" over HTTP/1.x. Only what the relay passes on is kept.
struct RelayRequest {
    static constexpr qsizetype kMaxHeadBytes = 16 * 1024;

    QByteArray method; // "GET" or "HEAD"
    QByteArray token;  // the address's token: 32 lower-case hexadecimal digits
    // The Range header when it asks for one range of bytes ("bytes=a-b", "bytes=a-",
    // "bytes=-n"); empty otherwise (a range in any other form is not passed on).
    QByteArray range;
    // Whether the player keeps the connection for its next request (HTTP/1.1 without
    // "Connection: close").
    bool keepAlive = false;

    // The head up to, and without, its closing empty line. Nothing for anything else.
    static std::optional<RelayRequest> parse(const QByteArray& head);
    // Whether value is one range of bytes in a form passed on (see range).
    static bool isSingleByteRange(const QByteArray& value);
};

} // namespace qemi
