#pragma once

#include "app/core/controller.h"
#include "app/core/load_state.h"
#include "app/data/models/certificate_model.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qqmlintegration.h>

namespace qemi {

class DioReply;
struct SaveName;

// The student's certificates; the page shows the first one's image. A new controller fetches
// twice (onInit, then onReady); a failed fetch keeps what an earlier one received. Each time the
// section is shown again it fetches again, unless a fetch is on its way; what was received stays
// on screen meanwhile. The image shown can be saved into Documents and printed: both use the
// bytes the page's image received (fetched once more, by the same rule, only when they are no
// longer kept).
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
    // "Save": the image, as the portal served it, into the Documents folder by the save rule;
    // a toast names the file and offers to open it or show it in its folder.
    Q_INVOKABLE void saveCertificate();
    // "Print": the system's print dialog, then the image fitted to the page.
    Q_INVOKABLE void printCertificate();

    static const QString kSaved;
    static const QString kNotSaved;
    static const QString kPrinted;
    static const QString kNotPrinted;

    // The name a saved copy takes: the certificate's file name, with the extension of the
    // picture's own format (so the file opens as what it is), else the certificate's type.
    static SaveName saveNameFor(const Certificate& certificate, const QByteArray& bytes);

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
    // After "Save": the path written, empty when nothing was saved.
    void saved(const QString& path);
    // After "Print": true once the page went to the printer; false when cancelled or failed.
    void printed(bool ok);

private:
    void endSession();
    // Runs use with the bytes and the picture of the image shown, fetched again by the image's
    // own rule when no longer kept; fail when there is no image or it cannot be fetched.
    void withImage(std::function<void(const QByteArray&, const QImage&)> use,
                   std::function<void()> fail);

    LoadState::Value m_loadState = LoadState::Loading;
    std::optional<CertificatesResponse> m_certificates;
    QList<QPointer<DioReply>> m_replies;
    quint64 m_generation = 0;
};

} // namespace qemi
