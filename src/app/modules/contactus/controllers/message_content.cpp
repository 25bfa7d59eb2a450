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
        // The bubble shows the name the file will be saved under, whatever the address's other
        // segments say ("…/report.pdf/evil.exe" shows "evil.exe").
        content.fileName = content.saveName.fileName();
    }
    return content;
}

} // namespace qemi
