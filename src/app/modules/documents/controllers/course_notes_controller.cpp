/*
 * Fetches the course notes, feeds them to the card model, and keeps the chosen document for the
 * viewer pages. m_listReply marks the one request on its way, and m_generation makes callbacks
 * from before the end of a session do nothing. A request to reveal a note is answered either at
 * once or after the next list arrives, and takes the same path as a click on a card: select, then
 * navigate.
 */
#include "app/modules/documents/controllers/course_notes_controller.h"

#include "app/common/events/reveal_requests.h"
#include "app/common/rest/api/documents_api.h"
#include "app/common/rest/dio_reply.h"
#include "app/common/session/session.h"
#include "app/common/util/app_settings.h"
#include "app/core/navigator.h"
#include "app/core/route_names.h"
#include "app/core/route_shown.h"
#include "app/data/read_record.h"
#include "app/modules/documents/controllers/documents_logging.h"
#include "app/modules/documents/controllers/office_viewer.h"

#include <exception>

namespace qemi {

CourseNotesController::CourseNotesController(QObject* parent)
    : Controller(parent), m_documentList(this) {
    connect(&Session::instance(), &Session::ended, this, &CourseNotesController::endSession);
    whenRouteShown(this, Routes::homeNavigator, QString::fromLatin1(Routes::courseNotes),
                   [this] { fetchNotes(); });
    RevealRequests::instance().onAsked(this, RevealRequests::Target::CourseNote,
                                       [this] { openRequested(); });
}

void CourseNotesController::openRequested() {
    if (!m_documents || m_listReply) {
        return; // the list on its way answers it
    }
    // The search compares ids as text, so id 42 matches the key "42". An index of -1 is ignored by
    // openDocument.
    const int index = RevealRequests::instance().take(
        RevealRequests::Target::CourseNote, [this](const QString& key) {
            for (qsizetype i = 0; i < m_documents->size(); ++i) {
                if (QString::number(m_documents->at(i).id) == key) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        });
    openDocument(index);
}

CourseNotesController::~CourseNotesController() {
    ++m_generation;
    if (m_listReply) {
        m_listReply->abort();
    }
}

void CourseNotesController::onInit() {
    fetchNotes();
}

void CourseNotesController::fetchNotes() {
    // The request on its way will bring the list, so a second call changes nothing.
    if (m_listReply) {
        return;
    }
    m_isLoading = true;
    emit updated();
    const quint64 generation = m_generation;
    m_listReply = api::getCourseNotes();
    m_listReply->then(this, [this, generation](const ApiResult& result) {
        if (generation != m_generation) {
            return;
        }
        // Cleared before openRequested runs below, which would otherwise return as if the list
        // were still on its way.
        m_listReply = nullptr;
        const Read<CourseNotesApiResponse> answer = readRecord<CourseNotesApiResponse>(result);
        if (!answer) {
            // A list received before stays on screen.
            qCDebug(lcDocuments) << "the course notes were not loaded:" << answer.error();
            // The flag is set even when an older list is kept; hasError() reports it only while
            // there is no list.
            m_hasError = true;
            m_isLoading = false;
            emit updated();
            emit fetched(false);
            return;
        }
        m_documents = answer->data;
        m_documentList.setDocuments(*m_documents);
        m_hasError = false;
        m_isLoading = false;
        emit updated();
        emit fetched(true);
        openRequested();
    });
}

void CourseNotesController::setSelectedDocument(const Document& document) {
    m_selectedDocument = document;
    emit selectedDocumentChanged();
}

QString CourseNotesController::selectedFilePath() const {
    return m_selectedDocument ? m_selectedDocument->filePath : QString();
}

QString CourseNotesController::selectedType() const {
    return m_selectedDocument ? m_selectedDocument->documentType() : QString();
}

// The comparison is case-sensitive: "pdf" gives the PDF route, while "PDF" or an empty type gives
// the other one.
QString CourseNotesController::viewerRoute(const QString& documentType) {
    return QString::fromLatin1(documentType == QLatin1String("pdf") ? Routes::viewPdf
                                                                    : Routes::loadCourseNotes);
}

QString CourseNotesController::viewLabel(const QString& documentType) {
    return QStringLiteral("View ") + documentType.toUpper();
}

void CourseNotesController::openDocument(int index) {
    if (!m_documents || index < 0 || index >= m_documents->size()) {
        return;
    }
    // The selection comes first because the page opened next reads its path and type from it. It
    // is a copy, so a later list does not change the open document.
    setSelectedDocument(m_documents->at(index));
    Navigator::instance().toNamed(viewerRoute(m_selectedDocument->documentType()));
}

// Without a selection the address is empty, and the scripts below are likewise none.
QUrl CourseNotesController::viewerAddress() const {
    if (!m_selectedDocument) {
        return {};
    }
    const QString path = m_selectedDocument->filePath;
    qCDebug(lcDocuments).noquote() << path;
    return OfficeViewer::viewerAddress(path, AppSettings::instance().officeViewerHost());
}

QVariantList CourseNotesController::viewerScripts() const {
    return m_selectedDocument ? OfficeViewer::scripts(m_selectedDocument->documentType())
                              : QVariantList();
}

bool CourseNotesController::registerViewerScripts(QObject* webView) const {
    return m_selectedDocument &&
           OfficeViewer::registerScripts(webView, m_selectedDocument->documentType());
}

// Brings everything back to the state before the first fetch, including the remembered PDF sizes.
void CourseNotesController::endSession() {
    ++m_generation;
    if (m_listReply) {
        m_listReply->abort();
    }
    // Cleared by hand so that the next fetchNotes is not held back by the aborted request.
    m_listReply = nullptr;
    m_documents.reset();
    m_documentList.setDocuments({});
    m_selectedDocument.reset();
    m_pdfViewMemory.clear();
    // The aborted request's callback returns early on the new generation, so the loading flag has
    // to be lowered here.
    m_isLoading = false;
    m_hasError = false;
    emit updated();
    emit selectedDocumentChanged();
}

} // namespace qemi
