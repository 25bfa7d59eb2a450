/*
 * Parses multipart/form-data bodies and the parameters of their headers. The boundary comes from
 * the content type, and the body is then walked from one delimiter to the next, each slice
 * becoming a field. Parsing is all or nothing: a malformed part or a missing closing delimiter
 * discards the fields read so far.
 */
#include "multipart_parser.h"

namespace {

// The first piece is the bare value and the rest are parameters: form-data; name="a;b" gives two
// pieces, as the quoted semicolon does not split.
QList<QByteArray> splitParameters(const QByteArray& header) {
    // Splits at ";" outside double quotes.
    QList<QByteArray> pieces;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const char c = header.at(i);
        // An escaped quote must not end the quoted text, so both characters are copied unread. The
        // backslash stays in for unquote to remove.
        if (c == '\\' && quoted && i + 1 < header.size()) {
            current += c;
            current += header.at(++i);
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    pieces.append(current.trimmed());
    return pieces;
}

QByteArray unquote(QByteArray value) {
    value = value.trimmed();
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return value;
    QByteArray out;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        // A backslash just before the closing quote is kept as text, since skipping it would copy
        // the quote itself.
        if (value.at(i) == '\\' && i + 2 < value.size())
            ++i;
        out += value.at(i);
    }
    return out;
}

std::optional<MultipartField> parsePart(const QByteArray& part) {
    const qsizetype split = part.indexOf("\r\n\r\n");
    if (split < 0)
        return std::nullopt;
    MultipartField field;
    // Splitting at the line feed leaves a carriage return on each line, which the trim below
    // removes.
    const QList<QByteArray> lines = part.left(split).split('\n');
    bool hasDisposition = false;
    for (QByteArray line : lines) {
        line = line.trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            hasDisposition = true;
            field.name = QString::fromUtf8(headerParameter(value, "name").value_or(QByteArray()));
            // The presence of the parameter makes the part a file, even when the name is empty, as
            // browsers send for an unfilled file input.
            if (const auto fileName = headerParameter(value, "filename")) {
                field.isFile = true;
                field.fileName = QString::fromUtf8(*fileName);
            }
        } else if (name == "content-type") {
            field.contentType = value;
        }
    }
    if (!hasDisposition)
        return std::nullopt;
    field.data = part.mid(split + 4);
    return field;
}

} // namespace

// The name must be given in lower case, because only the header's side is lowered. The search
// starts at 1 to pass over the bare value.
std::optional<QByteArray> headerParameter(const QByteArray& header, const QByteArray& name) {
    const QList<QByteArray> pieces = splitParameters(header);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces[i].indexOf('=');
        if (eq < 0)
            continue;
        if (pieces[i].left(eq).trimmed().toLower() == name)
            return unquote(pieces[i].mid(eq + 1));
    }
    return std::nullopt;
}

std::optional<QList<MultipartField>> parseMultipart(const QByteArray& contentType,
                                                    const QByteArray& body) {
    const QByteArray mediaType = splitParameters(contentType).value(0).toLower();
    if (mediaType != "multipart/form-data")
        return std::nullopt;
    const QByteArray boundary = headerParameter(contentType, "boundary").value_or(QByteArray());
    if (boundary.isEmpty())
        return std::nullopt;

    const QByteArray delimiter = "--" + boundary;
    // Text before the first delimiter is skipped.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return std::nullopt;
    QList<MultipartField> fields;
    while (true) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return fields; // closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // part's data. Adding 2 below steps over it, which puts pos back on the dashes for the
        // next round.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            return std::nullopt;
        const auto field = parsePart(body.mid(pos, next - pos));
        if (!field)
            return std::nullopt;
        fields.append(*field);
        pos = next + 2;
    }
}
