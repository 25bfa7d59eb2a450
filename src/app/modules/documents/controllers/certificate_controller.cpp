/*
 * Loads the certificate list, works out from it what the page shows, and saves or prints the
 * picture of the first entry. Each callback captures m_generation when its request starts and does
 * nothing once the destructor or the end of the session has moved that number on. m_replies holds
 * the requests still on their way, so that they can be aborted and the page does not add another
 * when it is shown again. Saving and printing both go through withImage, which looks for the kept
 * image by address and headers before it waits for a fetch.
 */
#include "app/modules/documents/controllers/certificate_controller.h"

#include "app/common/download/save_rule.h"
#include "app/common/rest/api/documents_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/rest/header.h"
#include "app/common/session/session.h"
#include "app/core/route_names.h"
#include "app/core/route_shown.h"
#include "app/data/read_record.h"
#include "app/modules/documents/controllers/documents_logging.h"
#include "app/modules/widgets/image_fetch.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/image_printer.h"

#include <QBuffer>
#include <QImageReader>
#include <exception>

namespace qemi {

const QString CertificateController::kSaved =
    QStringLiteral("Your certificate has been saved in your Documents.");
const QString CertificateController::kNotSaved =
    QStringLiteral("We can not save your certificate at the moment, please try again later.");
const QString CertificateController::kPrinted =
    QStringLiteral("Your certificate has been sent to the printer.");
const QString CertificateController::kNotPrinted =
    QStringLiteral("We can not print your certificate at the moment, please try again later.");

CertificateController::CertificateController(QObject* parent) : Controller(parent) {
    connect(&Session::instance(), &Session::ended, this, &CertificateController::endSession);
    whenRouteShown(this, Routes::homeNavigator, QString::fromLatin1(Routes::certificateView),
                   [this] {
                       // This check belongs to the page being shown again; fetchCertificateData
                       // itself sends a request on every call.
                       if (m_replies.isEmpty()) {
                           fetchCertificateData();
                       }
                   });
}

CertificateController::~CertificateController() {
    // The number moves first, so a callback that runs during an abort returns before it can change
    // m_replies under this loop.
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

// Calls may overlap, as after onInit and onReady: both requests then carry the same generation,
// both answers are applied, and the one arriving last sets the state.
void CertificateController::fetchCertificateData() {
    // Without a list the state is either Loading already or Failed, so this branch is the retry
    // after a failure.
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
        // Takes out this reply and those already deleted. With two requests on their way, the
        // first answer leaves the second in the list, and showing the page still starts no new
        // fetch.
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
        // The list is stored before the state becomes Idle, because content() reads the list
        // without a further check when it is Idle.
        m_certificates = std::move(*answer);
        m_loadState = LoadState::Idle;
        emit updated();
        emit fetched(true);
    });
}

// The order of the tests matters. A failure with no list gives NotAvailable, and a failure after a
// list with entries still gives Image; a failure after an empty list passes every test and ends as
// Unexpected.
CertificateController::Content CertificateController::content() const {
    if (!m_certificates && m_loadState != LoadState::Loading) {
        return NotAvailable;
    }
    if (m_loadState == LoadState::Loading) {
        return Loading;
    }
    // A list is present here, since the two returns above took every case without one.
    if (m_loadState == LoadState::Idle && m_certificates->data.isEmpty()) {
        return NotFound;
    }
    if (m_certificates && !m_certificates->data.isEmpty()) {
        return Image;
    }
    return Unexpected;
}

// An empty address stands for "no image", and withImage takes it as a failure.
QUrl CertificateController::imageAddress() const {
    if (!m_certificates || m_certificates->data.isEmpty()) {
        return {};
    }
    return QUrl(m_certificates->data.first().filePath);
}

QVariantMap CertificateController::imageHeaders() const {
    // The credentials the API client sends, under the names the image request uses.
    HeaderList sent;
    // A failure to build the headers is not passed on: the image is then requested with an empty
    // map.
    try {
        sent = Header::getSecureHeader();
    } catch (const std::exception& e) {
        qCDebug(lcDocuments) << "the certificate image goes without credentials:" << e.what();
        return {};
    }
    QVariantMap headers;
    // Other headers of the API client are left out. The kept image is looked up with this map, so
    // the page and withImage must both take it from here.
    for (const auto& [name, value] : sent) {
        if (name == "Authorization") {
            headers.insert(QStringLiteral("authorization"), QString::fromUtf8(value));
        } else if (name == "Hardware-Id") {
            headers.insert(QStringLiteral("Hardware-Id"), QString::fromUtf8(value));
        }
    }
    return headers;
}

// The name is settled in steps: split the file name, undo a split that gave no real extension, let
// the format found in the bytes decide, then fill a blank base. "Certificate v1.2" holding a PNG
// keeps its whole name as the base and gets "png".
SaveName CertificateController::saveNameFor(const Certificate& certificate,
                                            const QByteArray& bytes) {
    const auto sameText = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    // "jpg" and "jpeg" name one format.
    const auto sameFormat = [&sameText](const QString& a, const QString& b) {
        const auto plain = [](const QString& e) {
            return e.toLower() == QLatin1String("jpeg") ? QStringLiteral("jpg") : e.toLower();
        };
        return sameText(plain(a), plain(b));
    };
    SaveName name = SaveName::fromFileName(certificate.fileName);
    // "Certificate v1.2" has no extension: only a type's or a picture's suffix counts as one.
    if (name.extension && !sameText(*name.extension, certificate.type) &&
        !QImageReader::supportedImageFormats().contains(name.extension->toLower().toLatin1()) &&
        !sameText(*name.extension, QStringLiteral("pdf"))) {
        name = {certificate.fileName, std::nullopt};
    }
    QBuffer buffer;
    // The data must be set before opening, as QBuffer ignores setData while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is read from the content alone and is empty when Qt recognises no picture in it.
    const QString format = QString::fromLatin1(QImageReader::imageFormat(&buffer));
    if (!format.isEmpty()) {
        // The file opens as what it holds: "Certificate 1.pdf" holding a PNG is saved as
        // "Certificate 1.png"; "photo.JPG" keeps its own spelling of the same format.
        if (!name.extension || !sameFormat(*name.extension, format)) {
            // Qt reports "jpeg" for such pictures, so a name without an extension gets the shorter
            // "jpg".
            name.extension = sameFormat(format, QStringLiteral("jpg")) ? QStringLiteral("jpg")
                                                                       : format.toLower();
        }
    } else if (!name.extension && !certificate.type.isEmpty()) {
        // With unrecognised bytes an extension already in the name stays, and the type only fills
        // a missing one.
        name.extension = certificate.type;
    }
    if (name.base.trimmed().isEmpty()) {
        name.base = QStringLiteral("Certificate");
    }
    return name;
}

// Either callback may run before this method returns, when there is no address or the image is
// kept, or later from the fetch. Neither runs if the session ends during the wait.
void CertificateController::withImage(std::function<void(const QByteArray&, const QImage&)> use,
                                      std::function<void()> fail) {
    const QUrl address = imageAddress();
    if (address.isEmpty()) {
        fail();
        return;
    }
    // The image on the page was fetched with exactly these: its kept bytes are found by them.
    const QVariantMap headers = imageHeaders();
    const std::optional<QByteArray> bytes = ImageFetch::cachedBytes(address, headers);
    const std::optional<QImage> image = ImageFetch::cached(address, headers);
    // Both forms are required, since saving writes the bytes and printing draws the picture.
    if (bytes && image) {
        use(*bytes, *image);
        return;
    }
    // No longer kept (or still on its way): the image's own fetch, which the page shares.
    const quint64 generation = m_generation;
    ImageFetch* fetch = ImageFetch::fetch(address, headers);
    connect(fetch, &ImageFetch::finished, this, [this, generation, fetch, use, fail]() {
        if (generation != m_generation) {
            return;
        }
        if (fetch->ok()) {
            use(fetch->bytes(), fetch->image());
        } else {
            fail();
        }
    });
}

void CertificateController::saveCertificate() {
    if (!m_certificates || m_certificates->data.isEmpty()) {
        return;
    }
    // A copy, because a refresh or the end of the session may replace the list while the image is
    // awaited.
    const Certificate certificate = m_certificates->data.first();
    withImage(
        [this, certificate](const QByteArray& bytes, const QImage&) {
            // Covers finding the folder, choosing the name and writing; an exception from them
            // becomes a toast and an empty path in saved.
            try {
                const QString path = SaveRule::saveBytes(SaveRule::documentsFolder(),
                                                         saveNameFor(certificate, bytes), bytes);
                showSavedFile(kSaved, path);
                emit saved(path);
            } catch (const std::exception& e) {
                qCWarning(lcDocuments) << "the certificate was not saved:" << e.what();
                showNotification(ToastModel::Error, kNotSaved);
                emit saved({});
            }
        },
        [this]() {
            qCWarning(lcDocuments) << "the certificate was not saved: its image is not there";
            showNotification(ToastModel::Error, kNotSaved);
            emit saved({});
        });
}

void CertificateController::printCertificate() {
    if (!m_certificates || m_certificates->data.isEmpty()) {
        return;
    }
    const QString name = m_certificates->data.first().fileName;
    withImage(
        [this, name](const QByteArray&, const QImage& image) {
            ImagePrinter::print(image, name, this, [this](ImagePrinter::Outcome outcome) {
                // An outcome that is neither of these two shows no toast, but printed(false) is
                // still emitted.
                if (outcome == ImagePrinter::Outcome::Printed) {
                    showNotification(ToastModel::Info, kPrinted);
                } else if (outcome == ImagePrinter::Outcome::Failed) {
                    showNotification(ToastModel::Error, kNotPrinted);
                }
                emit printed(outcome == ImagePrinter::Outcome::Printed);
            });
        },
        [this]() {
            qCWarning(lcDocuments) << "the certificate was not printed: its image is not there";
            showNotification(ToastModel::Error, kNotPrinted);
            emit printed(false);
        });
}

void CertificateController::endSession() {
    ++m_generation;
    // m_replies is emptied before the first abort, so the loop runs over a list that no callback
    // can reach.
    for (const QPointer<DioReply>& reply : std::exchange(m_replies, {})) {
        if (reply) {
            reply->abort();
        }
    }
    m_certificates.reset();
    // Loading rather than Failed, so the page shows the indicator and not NotAvailable until the
    // next fetch answers.
    m_loadState = LoadState::Loading;
    emit updated();
}

} // namespace qemi
