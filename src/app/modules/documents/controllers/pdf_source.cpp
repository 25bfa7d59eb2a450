#include "app/modules/documents/controllers/pdf_source.h"

#include "app/common/rest/guarded_get.h"
#include "app/common/util/redact.h"
#include "app/modules/documents/controllers/documents_logging.h"

#include <QDir>
#include <QPdfDocument>
#include <QTemporaryFile>

namespace qemi {

PdfSource::PdfSource(QObject* parent) : QObject(parent) {}

PdfSource::~PdfSource() {
    if (m_get) {
        m_get->abort();
    }
}

void PdfSource::setAddress(const QUrl& address) {
    if (address == m_address) {
        return;
    }
    m_address = address;
    emit addressChanged();
    load();
}

void PdfSource::load() {
    if (m_get) {
        m_get->abort();
        m_get = nullptr;
    }
    m_file.reset();
    m_localFile = QUrl();
    m_received = 0;
    m_total = -1;
    m_errorText.clear();
    emit progressChanged();
    if (m_address.isEmpty()) {
        finish(Null);
        return;
    }
    if (!m_address.isValid() || m_address.isLocalFile() || m_address.isRelative()) {
        finish(Error, QStringLiteral("not a network address"));
        return;
    }
    GuardedGet::Options options;
    options.headers = [](const QUrl&) { return GuardedGet::Headers{}; }; // no session headers
    options.allowPlainHttp = true; // nothing of the session goes with it
    m_status = Loading;
    emit statusChanged();
    GuardedGet* get = GuardedGet::start(m_address, std::move(options), this);
    m_get = get;
    connect(get, &GuardedGet::progress, this, [this, get](qint64 received, qint64 total) {
        if (get == m_get) {
            m_received = received;
            m_total = total > 0 ? total : -1;
            emit progressChanged();
        }
    });
    connect(get, &GuardedGet::finished, this, [this, get]() {
        if (get != m_get) {
            return;
        }
        m_get = nullptr;
        if (!get->ok()) {
            const QString why =
                get->status() != 0
                    ? QStringLiteral("the server answered with status %1").arg(get->status())
                    : get->errorText();
            finish(Error, why);
            return;
        }
        auto file = std::make_unique<QTemporaryFile>(
            QDir::temp().filePath(QStringLiteral("qemi-notes-XXXXXX.pdf")));
        const QByteArray body = get->body();
        if (!file->open() || file->write(body) != body.size() || !file->flush()) {
            finish(Error, QStringLiteral("cannot keep the document: ") + file->errorString());
            return;
        }
        file->close();
        // Only a document the PDF renderer can open is handed on.
        QPdfDocument check;
        if (check.load(file->fileName()) != QPdfDocument::Error::None) {
            finish(Error, QStringLiteral("The file is not a readable PDF."));
            return;
        }
        m_localFile = QUrl::fromLocalFile(file->fileName());
        m_file = std::move(file);
        finish(Ready);
    });
}

void PdfSource::finish(Status status, const QString& errorText) {
    if (status == Error) {
        qCDebug(lcDocuments).noquote()
            << "the document was not loaded:" << redactSecrets(m_address.toString()) << "-"
            << errorText;
    }
    m_status = status;
    m_errorText = errorText;
    emit statusChanged();
}

} // namespace qemi
