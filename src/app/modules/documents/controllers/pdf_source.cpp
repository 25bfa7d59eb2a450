/*
 * Fetches the PDF at a given address into a temporary file and publishes its local path once
 * QPdfDocument has opened it. setAddress() runs load(), which drops the previous document and
 * starts a GuardedGet; its signals append pieces to the file, report progress and end in finish(),
 * where status and error text change together. The handlers compare the request they captured with
 * m_get, so signals from a replaced or abandoned request change nothing.
 */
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
    // QTemporaryFile removes its file from disk when the last owner lets go, so the path published
    // before is withdrawn along with it.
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
    // The document is written to its file as it arrives, never held whole in memory, and given
    // up past the API client's own limit for raw answers.
    auto file = std::make_shared<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("qemi-notes-XXXXXX.pdf")));
    if (!file->open()) {
        finish(Error, QStringLiteral("cannot keep the document: ") + file->errorString());
        return;
    }
    GuardedGet::Options options;
    options.headers = [](const QUrl&) { return GuardedGet::Headers{}; }; // no session headers
    options.allowPlainHttp = true; // nothing of the session goes with it
    options.stream = true;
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
    connect(get, &GuardedGet::bodyAvailable, this, [this, get, file]() {
        if (get != m_get) {
            return;
        }
        const QByteArray piece = get->read(get->bytesAvailable());
        // Checked before writing, so the file never passes the limit: with 536,870,900 bytes
        // stored, a piece of 12 bytes still fits and one of 13 ends the transfer.
        if (file->size() + piece.size() > kMaxBytes) {
            // Cleared before abort(), so a finished signal raised by the abort is ignored and the
            // error set here stays the outcome.
            m_get = nullptr;
            get->abort();
            finish(Error, QStringLiteral("the document is too large"));
            return;
        }
        if (file->write(piece) != piece.size()) {
            m_get = nullptr;
            get->abort();
            finish(Error, QStringLiteral("cannot keep the document: ") + file->errorString());
        }
    });
    connect(get, &GuardedGet::finished, this, [this, get, file]() mutable {
        if (get != m_get) {
            return;
        }
        m_get = nullptr;
        if (!get->ok()) {
            const QString why =
                get->status() != 0 && get->error() == GuardedGet::Error::None
                    ? QStringLiteral("the server answered with status %1").arg(get->status())
                    : get->errorText();
            finish(Error, why);
            return;
        }
        // Buffered bytes reach the disk here, so a late write failure is reported as such and not
        // as an unreadable PDF.
        if (!file->flush()) {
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
        // The path is read before the move below empties this pointer; m_file then keeps the file
        // on disk while m_localFile names it.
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
