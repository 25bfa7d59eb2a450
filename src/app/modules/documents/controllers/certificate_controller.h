#pragma once

#include "app/core/controller.h"
#include "app/core/load_state.h"
#include "app/data/models/certificate_model.h"

#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <optional>
#include <qqmlintegration.h>

namespace qemi {

class DioReply;

// The student's certificates; the page shows the first one's image. A new controller fetches
// twice (onInit, then onReady); a failed fetch keeps what an earlier one received. Each time the
// section is shown again it fetches again, unless a fetch is on its way; what was received stays
// on screen meanwhile.
class CertificateController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    // Loading while nothing was received yet (a received list stays during a fetch), Failed after
    // a failed fetch.
    Q_PROPERTY(qemi::LoadState::Value loadState READ loadState NOTIFY updated)
    Q_PROPERTY(Content content READ content NOTIFY updated)
    // The first certificate's image and the headers it is loaded with.
    Q_PROPERTY(QUrl imageAddress READ imageAddress NOTIFY updated)
    Q_PROPERTY(QVariantMap imageHeaders READ imageHeaders NOTIFY updated)

public:
    // What the page shows, in the order the states are chosen.
    enum Content { NotAvailable, Loading, NotFound, Image, Unexpected };
    Q_ENUM(Content)

    explicit CertificateController(QObject* parent = nullptr);
    ~CertificateController() override;

    void onInit() override;
    void onReady() override;

    Q_INVOKABLE void fetchCertificateData();

    LoadState::Value loadState() const { return m_loadState; }
    const std::optional<CertificatesResponse>& certificates() const { return m_certificates; }
    Content content() const;
    QUrl imageAddress() const;
    // "authorization": "Bearer " and the session token, and "Hardware-Id": the device identity,
    // as the API client sends them (none while no token is stored). The image loader sends them
    // only to the portal's own origin.
    QVariantMap imageHeaders() const;

signals:
    void fetched(bool ok);

private:
    void endSession();

    LoadState::Value m_loadState = LoadState::Loading;
    std::optional<CertificatesResponse> m_certificates;
    QList<QPointer<DioReply>> m_replies;
    quint64 m_generation = 0;
};

} // namespace qemi
