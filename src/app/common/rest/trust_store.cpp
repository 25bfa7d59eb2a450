/*
 * Offers the trusted CAs in two forms: as a PEM file for libraries that load their own, and as a
 * direct check of a certificate chain.
 */
#include "app/common/rest/trust_store.h"

#include "app/common/rest/rest_logging.h"
#include "app/common/util/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSslConfiguration>
#include <QSslError>
#include <QTemporaryFile>

namespace qemi {

QString TrustStore::caBundleFile() {
    const QString extra = AppSettings::instance().caFile();
    if (extra.isEmpty()) {
        return {};
    }
    // One bundle per extra CA file, removed when the program ends; readable by the user only.
    static QHash<QString, QTemporaryFile*> bundles;
    // Bundles are kept by path, so later changes to the extra CA file are not picked up while the
    // program runs.
    if (QTemporaryFile* made = bundles.value(extra)) {
        return made->fileName();
    }
    // The system's CAs go in too, since a reader of the bundle may use it in place of its own.
    QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
    cas += QSslCertificate::fromPath(extra, QSsl::Pem);
    auto* file = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/qemi-ca-XXXXXX.pem"),
                                    QCoreApplication::instance());
    if (cas.isEmpty() || !file->open()) {
        qCWarning(lcNet) << "the trusted CAs could not be written for the players";
        // Nothing was stored for this path, so the next call tries again.
        delete file;
        return {};
    }
    for (const QSslCertificate& ca : std::as_const(cas)) {
        file->write(ca.toPem());
    }
    // The file stays open, so buffered data must reach the disk before others read it by name.
    file->flush();
    bundles.insert(extra, file);
    return file->fileName();
}

bool TrustStore::verifies(const QList<QSslCertificate>& chain, const QString& host) {
    if (chain.isEmpty()) {
        return false;
    }
    // Verified against the default configuration: the system's CAs and the extra CA.
    const QList<QSslError> errors = QSslCertificate::verify(chain, host);
    // Every error is logged, and a single one makes the chain untrusted.
    for (const QSslError& e : errors) {
        qCDebug(lcNet) << "certificate of" << host << "not trusted:" << e.errorString();
    }
    return errors.isEmpty();
}

} // namespace qemi
