#include "app/modules/contactus/controllers/message_content.h"

#include "app/common/download/download_manager.h"

#include <QUrl>

namespace qemi {

namespace {

const QString kFilesPrefix = QStringLiteral("files:");
const QString kFileAddressPrefix = QStringLiteral("files:https://");

bool isImageText(const QString& text) {
    return text.startsWith(kFilesPrefix) &&
           (text.endsWith(QLatin1String(".jpg")) || text.endsWith(QLatin1String(".png")) ||
            text.endsWith(QLatin1String(".gif")));
}

} // namespace

MessageContent MessageContent::of(const QString& text) {
    MessageContent content;
    if (isImageText(text)) {
        content.kind = Image;
    } else if (text.startsWith(kFileAddressPrefix)) {
        content.kind = File;
    } else {
        return content;
    }
    content.address = text.mid(kFilesPrefix.size());
    const QUrl url(content.address);
    // The name: the last segment of the address's path, split at its last "." into the base
    // name and the extension.
    content.saveName = DownloadManager::nameFromAddress(url);
    if (content.kind == File) {
        // The portal's attachment addresses are a host, two folders and the file name, so the
        // sixth "/"-piece of the text is the name; a shorter address shows its last segment.
        const QStringList pieces = text.split(QLatin1Char('/'));
        content.fileName = pieces.size() >= 6
                               ? pieces.at(5)
                               : url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), -1);
        if (content.fileName.isEmpty()) {
            content.fileName = content.address;
        }
    }
    return content;
}

} // namespace qemi
