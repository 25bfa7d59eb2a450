#pragma once

#include "app/modules/documents/controllers/pdf_view_memory.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPdfDocument>
#include <QPdfSearchModel>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QVariantList>
#include <qqmlintegration.h>

namespace qemi {

// The reading state of one open PDF: the page in view and the pages asked for, the zoom, and the
// text search with its matches. The page view tells it the size of the view and the page it shows
// in its middle; it reads the zoom, the page texts and the matches from here, and moves when asked
// (pageRequested, matchRequested). The document comes through searchModel (the view's
// PdfSearchModel of the same document). The zoom of each document is remembered in memory under
// documentKey and taken up again when the document is opened again.
//
//   PdfSearchModel { id: search; document: pdf }
//   PdfReader { searchModel: search; memory: notes.pdfViewMemory; documentKey: address }
class PdfReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPdfSearchModel* searchModel READ searchModel WRITE setSearchModel NOTIFY
                   searchModelChanged)
    Q_PROPERTY(qemi::PdfViewMemory* memory READ memory WRITE setMemory NOTIFY memoryChanged)
    Q_PROPERTY(QString documentKey READ documentKey WRITE setDocumentKey NOTIFY documentKeyChanged)
    // The view's size in pixels, which the fitted zooms follow.
    Q_PROPERTY(QSizeF viewport READ viewport WRITE setViewport NOTIFY viewportChanged)

    // 0 until the document has opened.
    Q_PROPERTY(int pageCount READ pageCount NOTIFY documentChanged)
    // Room kept round the pages, in pixels on each side (kFitMargin).
    Q_PROPERTY(double fitMargin READ fitMargin CONSTANT)
    // The widest and the tallest page, in points.
    Q_PROPERTY(QSizeF largestPage READ largestPage NOTIFY documentChanged)
    // The page in the middle of the view, from 0 (the view sets it as it scrolls).
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    // "3" for the third page, and "of 12" after it; empty while no page shows.
    Q_PROPERTY(QString pageNumberText READ pageNumberText NOTIFY currentPageChanged)
    Q_PROPERTY(QString pageCountText READ pageCountText NOTIFY documentChanged)

    // Pixels per point.
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(qemi::PdfViewMemory::ZoomMode zoomMode READ zoomMode NOTIFY zoomChanged)
    // "125%".
    Q_PROPERTY(QString zoomText READ zoomText NOTIFY zoomChanged)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY zoomChanged)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY zoomChanged)

    // The words sought, as typed.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged)
    // The matches found so far, all of them once searchDone.
    Q_PROPERTY(int matchCount READ matchCount NOTIFY searchChanged)
    Q_PROPERTY(bool searchDone READ searchDone NOTIFY searchChanged)
    // The chosen match, from 0 in the document's order; -1 when none is.
    Q_PROPERTY(int currentMatch READ currentMatch NOTIFY searchChanged)
    Q_PROPERTY(int currentMatchPage READ currentMatchPage NOTIFY searchChanged)
    // Its place on its page, in points.
    Q_PROPERTY(QRectF currentMatchRect READ currentMatchRect NOTIFY searchChanged)
    // "2 of 14", "No matches", or empty while nothing is sought.
    Q_PROPERTY(QString matchText READ matchText NOTIFY searchChanged)

    // The text the mouse selected, on one page (-1 while none is).
    Q_PROPERTY(int selectionPage READ selectionPage NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)

public:
    using ZoomMode = PdfViewMemory::ZoomMode;

    // The scales the zoom buttons step through, and the limits of any zoom.
    static const QList<double>& zoomSteps();
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 5.0;
    // Room kept round a fitted page, in pixels on each side.
    static constexpr double kFitMargin = 12.0;

    explicit PdfReader(QObject* parent = nullptr);
    ~PdfReader() override;

    QPdfSearchModel* searchModel() const { return m_searchModel; }
    void setSearchModel(QPdfSearchModel* model);
    PdfViewMemory* memory() const { return m_memory; }
    void setMemory(PdfViewMemory* memory);
    QString documentKey() const { return m_documentKey; }
    void setDocumentKey(const QString& key);
    QSizeF viewport() const { return m_viewport; }
    void setViewport(const QSizeF& size);

    static double fitMargin() { return kFitMargin; }
    int pageCount() const { return m_pageCount; }
    QSizeF largestPage() const { return m_largestPage; }
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    QString pageNumberText() const;
    QString pageCountText() const;

    double zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_mode; }
    QString zoomText() const;
    bool canZoomIn() const { return m_zoom < kMaxZoom - 1e-6; }
    bool canZoomOut() const { return m_zoom > kMinZoom + 1e-6; }

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    int matchCount() const { return static_cast<int>(m_matches.size()); }
    bool searchDone() const { return m_searchedPages >= m_pageCount; }
    int currentMatch() const { return m_currentMatch; }
    int currentMatchPage() const;
    QRectF currentMatchRect() const;
    QString matchText() const;

    int selectionPage() const { return m_selectionPage; }
    QString selectedText() const { return m_selectedText; }

    // The next or the previous of zoomSteps (a Custom zoom).
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void fitWidth();
    Q_INVOKABLE void fitPage();

    // Moves to the page typed in the page field ("7"; a number past either end goes to that
    // end). False, moving nowhere, when the text is no page number.
    Q_INVOKABLE bool goToPage(const QString& typed);
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void firstPage();
    Q_INVOKABLE void lastPage();

    // Chooses the next or the previous match, round the ends of the document.
    Q_INVOKABLE void nextMatch();
    Q_INVOKABLE void previousMatch();
    // The matches on that page, in points ({x, y, width, height} each); re-read on searchChanged.
    Q_INVOKABLE QVariantList matchesOnPage(int page) const;

    // Selects the text of that page between two places on it, in points (the mouse's press and
    // where it is now).
    Q_INVOKABLE void selectText(int page, const QPointF& from, const QPointF& to);
    Q_INVOKABLE void clearSelection();
    // The selected lines on that page, in points ({x, y, width, height} each).
    Q_INVOKABLE QVariantList selectionOnPage(int page) const;
    // Puts the selected text on the clipboard; false when none is selected.
    Q_INVOKABLE bool copySelection() const;

signals:
    void searchModelChanged();
    void memoryChanged();
    void documentKeyChanged();
    void viewportChanged();
    void documentChanged();
    void currentPageChanged();
    void zoomChanged();
    void searchChanged();
    void selectionChanged();
    // The view brings that page (from 0) to its top.
    void pageRequested(int page);
    // The view brings that place of that page (in points) into sight.
    void matchRequested(int page, const QRectF& rect);

private:
    struct Match {
        int page = 0;
        QRectF rect;
    };

    QPdfDocument* document() const;
    void readDocument();
    void takeUpRememberedView();
    void setZoom(ZoomMode mode, double zoom);
    double fittedZoom(ZoomMode mode) const;
    void requestPage(int page);
    void restartSearch();
    void searchSome();
    void chooseMatch(int index);

    QPointer<QPdfSearchModel> m_searchModel;
    QPointer<QPdfDocument> m_document;
    QPointer<PdfViewMemory> m_memory;
    QString m_documentKey;
    QSizeF m_viewport;

    int m_pageCount = 0;
    QSizeF m_largestPage;
    int m_currentPage = 0;

    ZoomMode m_mode = ZoomMode::FitWidth;
    double m_zoom = 1.0;

    QString m_searchText;
    // Matches in the document's order; pages are searched from the first, a slice at a time.
    QList<Match> m_matches;
    int m_searchedPages = 0;
    int m_currentMatch = -1;
    // The first match at or after this page is chosen by itself once found.
    int m_searchFrom = 0;
    bool m_matchChosen = false;
    QTimer m_searchTimer;

    int m_selectionPage = -1;
    QString m_selectedText;
    QList<QRectF> m_selectionRects;
};

} // namespace qemi
