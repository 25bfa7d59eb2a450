#include "app/common/rest/network_access.h"

#include "app/common/rest/rest_logging.h"
#include "app/common/util/app_settings.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <stdexcept>

namespace qemi {
namespace {
QNetworkDiskCache* g_imageCache = nullptr;
}

QNetworkAccessManager& NetworkAccess::manager() {
    static QNetworkAccessManager* nam = [] {
        auto* m = new QNetworkAccessManager;
        m->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return m;
    }();
    return *nam;
}

QNetworkDiskCache* NetworkAccess::imageCache() {
    return g_imageCache;
}

void NetworkAccess::initImageCache() {
    if (g_imageCache) {
        return;
    }
    g_imageCache = new QNetworkDiskCache(&manager());
    g_imageCache->setCacheDirectory(
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
        QStringLiteral("/images"));
    g_imageCache->setMaximumCacheSize(200LL * 1024 * 1024);
    // The manager takes the cache over. API requests opt out of it (they carry personal data);
    // images and media opt in.
    manager().setCache(g_imageCache);
}

void NetworkAccess::applyTrustSettings() {
    const QString caFile = AppSettings::instance().caFile();
    if (caFile.isEmpty()) {
        return;
    }
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(caFile, QSsl::Pem);
    if (certs.isEmpty()) {
        throw std::runtime_error("no CA certificate could be read from the configured CA file");
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Set CAs replace the system's, which are otherwise loaded on demand: both are set here, so
    // the system's CAs stay trusted (and QSslCertificate::verify sees the same set).
    QList<QSslCertificate> cas = config.caCertificates();
    if (cas.isEmpty()) {
        cas = QSslConfiguration::systemCaCertificates();
    }
    config.setCaCertificates(cas + certs);
    QSslConfiguration::setDefaultConfiguration(config);
    qCInfo(lcNet) << "trusting" << certs.size() << "extra CA certificate(s)";
}

} // namespace qemi
