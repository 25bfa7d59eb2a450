/*
 * Serves files from the media folder and from uploads kept in memory. The entry point picks out
 * its routes, checks the method and the access rules, then passes the request to the upload or the
 * media folder lookup. Both lookups end in one range function, which turns the Range header into a
 * full, partial or unsatisfiable answer and fetches the bytes through a callback. Lectures need a
 * session and a signature, the welcome folder needs a session, and other media paths need neither.
 */
#include "media_routes.h"

#include "byte_range.h"
#include "portal_logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageAuthenticationCode>

#include <functional>

namespace {

const QString mediaPrefix = QStringLiteral("/media/");

// A relative path without empty, "." or ".." segments.
bool isPlainRelativePath(const QString& path) {
    // A backslash is refused because Windows takes it as a separator, which the split at "/" would
    // not see.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    // Empty parts are kept by the split, so "a//b" and "a/" are refused along with "a/../b".
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const auto& segment : segments) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

HttpResponse forbidden(const QString& message) {
    return HttpResponse::error(403, message);
}

// The read callback gets an offset and a length and is called at most once, before this function
// returns. That is why callers may capture local data and open files by reference.
HttpResponse rangeResponse(qint64 size, const QByteArray& contentType,
                           const QByteArray& rangeHeader,
                           const std::function<QByteArray(qint64, qint64)>& read) {
    const ByteRange range = resolveByteRange(rangeHeader, size);
    HttpResponse response;
    response.setHeader("Content-Type", contentType);
    response.setHeader("Accept-Ranges", "bytes");
    switch (range.kind) {
    case ByteRange::Kind::Whole:
        response.body = read(0, size);
        break;
    case ByteRange::Kind::Partial:
        response.status = 206;
        response.body = read(range.first, range.length());
        // Both ends are inclusive: the first 500 bytes of a 1000-byte file are "bytes 0-499/1000".
        response.setHeader("Content-Range", "bytes " + QByteArray::number(range.first) + '-' +
                                                QByteArray::number(range.last) + '/' +
                                                QByteArray::number(size));
        break;
    case ByteRange::Kind::Unsatisfiable:
        // The body stays empty, and the header gives the real size so that the client can ask
        // again within it.
        response.status = 416;
        response.setHeader("Content-Range", "bytes */" + QByteArray::number(size));
        break;
    }
    return response;
}

HttpResponse serveBytes(const QByteArray& data, const QByteArray& contentType,
                        const HttpRequest& request) {
    return rangeResponse(
        data.size(), contentType, request.header("range"),
        [&data](qint64 offset, qint64 length) { return data.mid(offset, length); });
}

bool hasSession(const PortalContext& ctx, const HttpRequest& request) {
    return ctx.sessions.authenticate(request).has_value();
}

// The folder must start and end with a slash, as the name is whatever follows it. Uploads are
// keyed by their full request path and looked up first; a name with a further slash is not found.
std::optional<HttpResponse> serveUpload(PortalContext& ctx, const HttpRequest& request,
                                        const QString& folder) {
    const QString name = request.path.mid(folder.size());
    if (!isPlainRelativePath(name) || name.contains(QLatin1Char('/')))
        return HttpResponse::notFound();
    const auto upload = ctx.state.uploads.constFind(request.path);
    if (upload != ctx.state.uploads.constEnd()) {
        // Served by its name, as a web server does; the type the sender gave is the fallback.
        QByteArray type = contentTypeFor(name);
        if (type == "application/octet-stream" && !upload->contentType.isEmpty())
            type = upload->contentType;
        return serveBytes(upload->data, type, request);
    }
    // Seeded files live in the media folder under the folder's last name.
    const QString seededFolder = folder.section(QLatin1Char('/'), -2, -2);
    // Section -2 of "/uploads/chat/" is "chat", because the trailing slash leaves an empty last
    // section. The path looked up is then "chat/" plus the name.
    return serveMediaFile(ctx, seededFolder + QLatin1Char('/') + name, request);
}

} // namespace

// Goes by the text after the last dot, in any letter case. An unknown or missing suffix gives the
// octet-stream type, which serveUpload takes as its cue to use the sender's type.
QByteArray contentTypeFor(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    static const QHash<QString, QByteArray> types{
        {"mp4", "video/mp4"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"pdf", "application/pdf"},
        {"ai", "application/postscript"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"txt", "text/plain; charset=utf-8"},
        {"xml", "application/xml"},
    };
    return types.value(suffix, "application/octet-stream");
}

// The hash must be the HMAC-SHA256 of the noune's digits under the key, as 64 lower-case hex
// characters; upper-case hex does not match. The noune is signed as text, so "7" and "07" have
// different hashes.
bool hasValidSignature(const HttpRequest& request, const QByteArray& key) {
    const QByteArray noune = request.header("noune").trimmed();
    const QByteArray hash = request.header("hash").trimmed();
    if (noune.isEmpty() || hash.isEmpty())
        return false;
    for (const char c : noune) {
        if (c < '0' || c > '9')
            return false;
    }
    const QByteArray expected =
        QMessageAuthenticationCode::hash(noune, key, QCryptographicHash::Sha256).toHex();
    return hash == expected;
}

HttpResponse serveMediaFile(const PortalContext& ctx, const QString& relativePath,
                            const HttpRequest& request) {
    // Checked here as well as in serveUpload, because paths under "/media/" arrive straight from
    // the request.
    if (!isPlainRelativePath(relativePath))
        return HttpResponse::notFound();
    QFile file(QDir(ctx.mediaDir).filePath(relativePath));
    // A folder can exist under the name, so it is ruled out before opening and gives the same 404
    // as a missing file.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        qCDebug(lcPortal) << "no media file" << file.fileName();
        return HttpResponse::notFound();
    }
    return rangeResponse(file.size(), contentTypeFor(relativePath), request.header("range"),
                         [&file](qint64 offset, qint64 length) {
                             // Only the requested slice is read into memory, though a request
                             // without a range reads the whole file.
                             file.seek(offset);
                             return file.read(length);
                         });
}

// Returns nothing only for paths outside the three prefixes, so the caller can try its pages. Once
// a prefix matches, the answer given here is final, errors included.
std::optional<HttpResponse> handleFiles(PortalContext& ctx, const HttpRequest& request) {
    const QString& path = request.path;
    const bool isFileRoute = path.startsWith(mediaPrefix) ||
                             path.startsWith(QLatin1String("/uploads/")) ||
                             path.startsWith(QLatin1String("/public/"));
    if (!isFileRoute)
        return std::nullopt;
    // HEAD takes the same way as GET, body included; the reply channel is what knows that only the
    // head is wanted.
    if (request.method != "GET" && request.method != "HEAD")
        return HttpResponse::error(405, QStringLiteral("Method Not Allowed."));

    if (path.startsWith(QLatin1String("/uploads/profileimage/")))
        return serveUpload(ctx, request, QStringLiteral("/uploads/profileimage/"));
    if (path.startsWith(QLatin1String("/uploads/chat/")))
        return serveUpload(ctx, request, QStringLiteral("/uploads/chat/"));
    if (!path.startsWith(mediaPrefix))
        return HttpResponse::notFound(); // "/public/notes" is an empty folder

    const QString relative = path.mid(mediaPrefix.size());
    // The session is checked before the signature, so a request with neither gets the session
    // message. These tests look only at how the path starts; one like "x/../lectures/a.mp4" passes
    // them by but is refused in serveMediaFile.
    if (relative.startsWith(QLatin1String("lectures/"))) {
        if (!hasSession(ctx, request))
            return forbidden(QStringLiteral("A valid session is required for this video."));
        if (!hasValidSignature(request, ctx.hmacKey))
            return forbidden(QStringLiteral("The request signature is missing or invalid."));
    } else if (relative.startsWith(QLatin1String("welcome/"))) {
        if (!hasSession(ctx, request))
            return forbidden(QStringLiteral("A valid session is required for this video."));
    }
    return serveMediaFile(ctx, relative, request);
}
