/*
 * Walks a playlist line by line and passes its addresses through a callback. Address lines are
 * replaced whole, tag lines only inside their URI values, and everything else is copied.
 */
#include "app/modules/videos/player/relay/hls_playlist.h"

namespace qemi {
namespace {

QByteArray relayedText(const QByteArray& reference, const QUrl& base,
                       const std::function<QUrl(const QUrl&)>& relayed) {
    // A relative reference is resolved here: s1.ts in a playlist at /live/a.m3u8 becomes
    // /live/s1.ts.
    const QUrl target = base.resolved(QUrl::fromEncoded(reference.trimmed()));
    return relayed(target).toEncoded();
}

// The tag line with the value of each URI="..." attribute relayed.
QByteArray rewriteTag(const QByteArray& line, const QUrl& base,
                      const std::function<QUrl(const QUrl&)>& relayed) {
    static const QByteArray key = QByteArrayLiteral("URI=\"");
    QByteArray out;
    qsizetype from = 0;
    while (true) {
        qsizetype at = line.indexOf(key, from);
        // Only an attribute name: at the start of the attribute list or after a comma.
        while (at > 0 && line.at(at - 1) != ':' && line.at(at - 1) != ',') {
            at = line.indexOf(key, at + 1);
        }
        if (at < 0) {
            break;
        }
        const qsizetype valueStart = at + key.size();
        const qsizetype valueEnd = line.indexOf('"', valueStart);
        // Without a closing quote the rest of the line is copied as it stands.
        if (valueEnd < 0) {
            break;
        }
        out += line.mid(from, valueStart - from);
        out += relayedText(line.mid(valueStart, valueEnd - valueStart), base, relayed);
        // Points at the closing quote, which the next copy then takes along.
        from = valueEnd;
    }
    out += line.mid(from);
    return out;
}

} // namespace

QByteArray HlsPlaylist::rewrite(const QByteArray& playlist, const QUrl& base,
                                const std::function<QUrl(const QUrl&)>& relayed) {
    QByteArray out;
    out.reserve(playlist.size() * 2);
    qsizetype from = 0;
    while (from < playlist.size()) {
        qsizetype end = playlist.indexOf('\n', from);
        if (end < 0) {
            end = playlist.size();
        }
        QByteArray line = playlist.mid(from, end - from);
        QByteArray ending = end < playlist.size() ? QByteArrayLiteral("\n") : QByteArray();
        // The carriage return is set aside so that it cannot end up in an address, and goes back
        // in front of the line feed.
        if (line.endsWith('\r')) {
            line.chop(1);
            ending.prepend('\r');
        }
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            out += line;
        } else if (trimmed.startsWith('#')) {
            out += trimmed.startsWith("#EXT") ? rewriteTag(line, base, relayed) : line;
        } else {
            out += relayedText(trimmed, base, relayed);
        }
        out += ending;
        // A last line without a line feed has its end at the size, so this steps past it and the
        // loop ends.
        from = end + 1;
    }
    return out;
}

} // namespace qemi
