#pragma once

#include "home_fixture.h"

#include <QMessageAuthenticationCode>

namespace qemi::test {

// A lecture row as the catalogue hands it to the player.
inline QVariantMap lecture(const LocalPortal& portal, int videoId, const QString& path,
                           const QString& description = QStringLiteral("About the course"),
                           const QString& notes = QStringLiteral("/media/notes/week1.pdf")) {
    return {{"videoId", videoId},
            {"title", QStringLiteral("Lecture %1").arg(videoId)},
            {"batchId", PortalSeed::batchId},
            {"categoryId", PortalSeed::categoryHtmlCss},
            {"description", description},
            {"videoPath", portal.baseUrl().toString() + path},
            {"notes", notes}};
}

inline const QString lecture720p = QStringLiteral("/media/lectures/lecture-720p.mp4");

// Whether a request carries a nonce and its HMAC under the portal's key.
inline bool hasValidSignature(const RecordedRequest& r) {
    const QByteArray noune = r.header("noune");
    const QByteArray hash = r.header("hash");
    return !noune.isEmpty() &&
           hash == QMessageAuthenticationCode::hash(noune, LocalPortal::defaultHmacKey(),
                                                    QCryptographicHash::Sha256)
                       .toHex();
}

} // namespace qemi::test
