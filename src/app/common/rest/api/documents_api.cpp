/*
 * Builds the document requests: the lists use get(), the download getBlob().
 */
#include "app/common/rest/api/documents_api.h"

#include "app/common/rest/api/api_address.h"
#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"

#include <QUrl>

namespace qemi::api {

DioReply* getCourseNotes() {
    return DioClient().get(address(Endpoints::documentFiles));
}

DioReply* getUserFiles() {
    return DioClient().get(address(Endpoints::userFiles));
}

DioReply* downloadUserFile(const QString& downloadToken) {
    // Percent-encoded, so the portal reads back the token exactly as it gave it.
    return DioClient().getBlob(address(Endpoints::userFilesDownload) + QStringLiteral("?token=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(downloadToken)));
}

DioReply* getCertificates() {
    return DioClient().get(address(Endpoints::userCertificates));
}

} // namespace qemi::api
