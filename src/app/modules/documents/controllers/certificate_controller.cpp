#include "app/modules/documents/controllers/certificate_controller.h"

#include "app/common/rest/api/documents_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/rest/header.h"
#include "app/common/session/session.h"
#include "app/core/route_names.h"
#include "app/core/route_shown.h"
#include "app/data/read_record.h"
#include "app/modules/documents/controllers/documents_logging.h"

#include <exception>

namespace qemi {

CertificateController::CertificateController(QObject* parent) : Controller(parent) {
    connect(&Session::instance(), &Session::ended, this, &CertificateController::endSession);
    whenRouteShown(this, Routes::homeNavigator, QString::fromLatin1(Routes::certificateView),
                   [this] {
                       if (m_replies.isEmpty()) {
                           fetchCertificateData();
                       }
                   });
}

CertificateController::~CertificateController() {
    ++m_generation;
    for (const QPointer<DioReply>& reply : std::as_const(m_replies)) {
        if (reply) {
            reply->abort();
        }
    }
}

void CertificateController::onInit() {
    fetchCertificateData();
}

void CertificateController::onReady() {
    fetchCertificateData();
}

void CertificateController::fetchCertificateData() {
    if (!m_certificates && m_loadState != LoadState::Loading) {
        // Nothing on screen: the indicator shows until the answer (a received list stays).
        m_loadState = LoadState::Loading;
        emit updated();
    }
    const quint64 generation = m_generation;
    DioReply* reply = api::getCertificates();
    m_replies.append(reply);
    reply->then(this, [this, generation, sent = QPointer<DioReply>(reply)](const ApiResult& r) {
        if (generation != m_generation) {
            return;
        }
        m_replies.removeIf(
            [&sent](const QPointer<DioReply>& p) { return p.isNull() || p == sent; });
        Read<CertificatesResponse> answer = readRecord<CertificatesResponse>(r);
        if (!answer) {
            // The last certificate received stays on screen.
            qCDebug(lcDocuments) << "the certificates were not loaded:" << answer.error();
            m_loadState = LoadState::Failed;
            emit updated();
            emit fetched(false);
            return;
        }
        m_certificates = std::move(*answer);
        m_loadState = LoadState::Idle;
        emit updated();
        emit fetched(true);
    });
}

CertificateController::Content CertificateController::content() const {
    if (!m_certificates && m_loadState != LoadState::Loading) {
        return NotAvailable;
    }
    if (m_loadState == LoadState::Loading) {
        return Loading;
    }
    if (m_loadState == LoadState::Idle && m_certificates->data.isEmpty()) {
        return NotFound;
    }
    if (m_certificates && !m_certificates->data.isEmpty()) {
        return Image;
    }
    return Unexpected;
}

QUrl CertificateController::imageAddress() const {
    if (!m_certificates || m_certificates->data.isEmpty()) {
        return {};
    }
    return QUrl(m_certificates->data.first().filePath);
}

QVariantMap CertificateController::imageHeaders() const {
    // The credentials the API client sends, under the names the image request uses.
    HeaderList sent;
    try {
        sent = Header::getSecureHeader();
    } catch (const std::exception& e) {
        qCDebug(lcDocuments) << "the certificate image goes without credentials:" << e.what();
        return {};
    }
    QVariantMap headers;
    for (const auto& [name, value] : sent) {
        if (name == "Authorization") {
            headers.insert(QStringLiteral("authorization"), QString::fromUtf8(value));
        } else if (name == "Hardware-Id") {
            headers.insert(QStringLiteral("Hardware-Id"), QString::fromUtf8(value));
        }
    }
    return headers;
}

void CertificateController::endSession() {
    ++m_generation;
    for (const QPointer<DioReply>& reply : std::exchange(m_replies, {})) {
        if (reply) {
            reply->abort();
        }
    }
    m_certificates.reset();
    m_loadState = LoadState::Loading;
    emit updated();
}

} // namespace qemi
