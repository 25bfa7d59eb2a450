#pragma once

#include "app/core/controller.h"
#include "app/data/models/course_notes_model.h"
#include "app/modules/documents/controllers/course_note_list_model.h"
#include "app/modules/documents/controllers/pdf_view_memory.h"

#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <optional>
#include <qqmlintegration.h>

namespace qemi {

class DioReply;

// The course notes of the student's batch, and the document the student chose to open: a PDF
// opens in the PDF viewer ("/viewPdf"), any other type in the office-document viewer page
// ("/loadCourseNotes"); both read selectedDocument. The list is fetched again each time the
// section is shown again (never two fetches at once).
class CourseNotesController : public qemi::Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("found through the registry")
    // A fetch is on its way (the list received before, if any, stays on screen meanwhile).
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY updated)
    // The last fetch failed and there is no list to show: the page offers "Try again".
    Q_PROPERTY(bool hasError READ hasError NOTIFY updated)
    // A list was received: the page shows it, during a later fetch too.
    Q_PROPERTY(bool hasDocuments READ hasDocuments NOTIFY updated)
    // The cards, one per document in the received order (kept while a later fetch runs).
    Q_PROPERTY(qemi::CourseNoteListModel* documents READ documentList CONSTANT)
    Q_PROPERTY(bool hasSelectedDocument READ hasSelectedDocument NOTIFY selectedDocumentChanged)
    Q_PROPERTY(QString selectedFilePath READ selectedFilePath NOTIFY selectedDocumentChanged)
    Q_PROPERTY(QString selectedType READ selectedType NOTIFY selectedDocumentChanged)
    // How each PDF was last sized in this session (the PDF viewer reads and writes it).
    Q_PROPERTY(qemi::PdfViewMemory* pdfViewMemory READ pdfViewMemory CONSTANT)

public:
    explicit CourseNotesController(QObject* parent = nullptr);
    ~CourseNotesController() override;

    // Fetches the list.
    void onInit() override;

    // Fetches the list, unless a fetch is already on its way.
    Q_INVOKABLE void fetchNotes();
    // The card's "View": remembers the document and opens its viewer page.
    Q_INVOKABLE void openDocument(int index);
    // What the office-document viewer page loads for the chosen document (OfficeViewer), and the
    // scripts it registers with its web view before (false when the view takes none).
    Q_INVOKABLE QUrl viewerAddress() const;
    QVariantList viewerScripts() const;
    Q_INVOKABLE bool registerViewerScripts(QObject* webView) const;

    bool isLoading() const { return m_isLoading; }
    bool hasError() const { return m_hasError && !m_documents; }
    bool hasDocuments() const { return m_documents.has_value(); }
    const std::optional<QList<Document>>& documents() const { return m_documents; }
    CourseNoteListModel* documentList() { return &m_documentList; }
    const std::optional<Document>& selectedDocument() const { return m_selectedDocument; }
    void setSelectedDocument(const Document& document);
    bool hasSelectedDocument() const { return m_selectedDocument.has_value(); }
    QString selectedFilePath() const;
    QString selectedType() const;
    PdfViewMemory* pdfViewMemory() { return &m_pdfViewMemory; }

    // The route that shows a document of that type: "/viewPdf" for exactly "pdf", else
    // "/loadCourseNotes".
    static QString viewerRoute(const QString& documentType);
    // The card's button for a document of that type: "View " and the type in capitals.
    static QString viewLabel(const QString& documentType);

signals:
    void fetched(bool ok);
    void selectedDocumentChanged();

private:
    void endSession();
    // Opens the document the search asked for, once the list is loaded.
    void openRequested();

    bool m_isLoading = false;
    bool m_hasError = false;
    std::optional<QList<Document>> m_documents;
    CourseNoteListModel m_documentList;
    std::optional<Document> m_selectedDocument;
    PdfViewMemory m_pdfViewMemory;
    QPointer<DioReply> m_listReply;
    quint64 m_generation = 0;
};

} // namespace qemi
