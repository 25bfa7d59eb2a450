/*
 * Turns a Range header and a resource size into the bytes to send. Text that cannot be read falls
 * back to the whole resource, while a readable range that selects nothing is unsatisfiable.
 */
#include "byte_range.h"

#include <algorithm>
#include <optional>

namespace {

// Takes digits only, since toLongLong() alone would also accept a sign. A number too large for
// qint64 gives nothing as well.
std::optional<qint64> parseNumber(const QByteArray& text) {
    if (text.isEmpty())
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

ByteRange resolveByteRange(const QByteArray& rangeHeader, qint64 size) {
    ByteRange whole;
    const QByteArray header = rangeHeader.trimmed();
    if (!header.startsWith("bytes="))
        return whole;
    const QByteArray rangeText = header.mid(6).trimmed();
    if (rangeText.contains(','))
        return whole;
    const qsizetype dash = rangeText.indexOf('-');
    if (dash < 0)
        return whole;
    const QByteArray firstText = rangeText.left(dash).trimmed();
    const QByteArray lastText = rangeText.mid(dash + 1).trimmed();

    ByteRange range;
    range.kind = ByteRange::Kind::Partial;
    if (firstText.isEmpty()) {
        const auto suffix = parseNumber(lastText);
        if (!suffix)
            return whole;
        if (*suffix == 0 || size == 0)
            return ByteRange{ByteRange::Kind::Unsatisfiable};
        // For size 1000, "-200" gives 800 to 999; a suffix longer than the resource starts at 0.
        range.first = std::max<qint64>(0, size - *suffix);
        range.last = size - 1;
        return range;
    }
    const auto first = parseNumber(firstText);
    if (!first)
        return whole;
    std::optional<qint64> last;
    if (!lastText.isEmpty()) {
        last = parseNumber(lastText);
        // Tested before the size, so "9-5" gives the whole resource even when both ends lie past
        // it.
        if (!last || *last < *first)
            return whole;
    }
    // An empty resource ends here too, as even 0 is not below its size.
    if (*first >= size)
        return ByteRange{ByteRange::Kind::Unsatisfiable};
    range.first = *first;
    // For size 100, "90-500" is cut to 90 to 99.
    range.last = last ? std::min(*last, size - 1) : size - 1;
    return range;
}
