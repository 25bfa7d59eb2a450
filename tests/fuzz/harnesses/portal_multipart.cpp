// The local portal's multipart/form-data reader. Odd first byte: the rest is a content type line
// and a body, read as they come. Even: the rest describes parts, which are written as a form
// and must read back as the same parts.
#include "fuzz_harness.h"

#include "multipart_parser.h"

namespace qemi::fuzz {
namespace {

void readAsItComes(Input& in) {
    const QByteArray type = in.until('\n');
    const QByteArray body = in.rest();
    const std::optional<QList<MultipartField>> fields = parseMultipart(type, body);
    if (!fields) {
        return;
    }
    qint64 total = 0;
    for (const MultipartField& field : *fields) {
        FUZZ_REQUIRE(field.size() <= body.size());
        total += field.size();
        FUZZ_REQUIRE(field.isFile || field.fileName.isEmpty());
    }
    FUZZ_REQUIRE(total <= body.size());
}

// A name as a form writes it inside its quotes: no quote, line break or backslash (the portal
// reads a backslash as an escape, which browsers do not write).
QByteArray plainParameter(QByteArray name) {
    for (const char c : {'"', '\r', '\n', '\\'}) {
        name.replace(c, QByteArray());
    }
    return name;
}

void roundTrip(Input& in) {
    const QByteArray boundary = "----qemi" + in.until('\0').toHex();
    struct Part {
        QByteArray name;
        QByteArray fileName;
        bool isFile;
        QByteArray data;
    };
    QList<Part> parts;
    while (!in.empty() && parts.size() < 16) {
        const std::uint8_t kind = in.byte();
        Part p;
        p.name = plainParameter(in.until('\0'));
        p.isFile = kind & 1;
        if (p.isFile) {
            p.fileName = plainParameter(in.until('\0'));
        }
        p.data = in.until('\0');
        if (p.data.contains("--" + boundary)) {
            return; // a body holding its own boundary is not a form any writer makes
        }
        parts.append(p);
    }
    QByteArray body;
    for (const Part& p : parts) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + p.name + '"';
        if (p.isFile) {
            body += "; filename=\"" + p.fileName + '"';
        }
        body += "\r\n";
        if (p.isFile) {
            body += "Content-Type: application/octet-stream\r\n";
        }
        body += "\r\n" + p.data + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    const std::optional<QList<MultipartField>> fields =
        parseMultipart("multipart/form-data; boundary=" + boundary, body);
    FUZZ_REQUIRE(fields.has_value());
    FUZZ_REQUIRE(fields->size() == parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const MultipartField& f = fields->at(i);
        FUZZ_REQUIRE(f.name == QString::fromUtf8(parts.at(i).name));
        FUZZ_REQUIRE(f.isFile == parts.at(i).isFile);
        FUZZ_REQUIRE(f.data == parts.at(i).data);
        if (f.isFile) {
            FUZZ_REQUIRE(f.fileName == QString::fromUtf8(parts.at(i).fileName));
        }
    }
}

} // namespace

int fuzzPortalMultipart(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    if (in.byte() & 1) {
        readAsItComes(in);
    } else {
        roundTrip(in);
    }
    return 0;
}

} // namespace qemi::fuzz
