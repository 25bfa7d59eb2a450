/*
 * Keeps the page, zoom, search and selection state of one PDF and tells the view when to move. The
 * document arrives through the search model: readDocument follows its status, measures its pages,
 * then refits the zoom and restarts the search. Zoom changes go through setZoom, which limits,
 * remembers and announces them. The search runs on the window's thread in short timer slices, with
 * searchSome adding matches in page order and chooseMatch moving to one of them. Scrolling reports
 * through setCurrentPage, while commands go through requestPage, which also asks the view to move.
 */
#include "app/modules/documents/controllers/pdf_reader.h"

#include "app/platform/freed_memory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfLink>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace qemi {

namespace {

// How long one slice of the search may hold the window's thread before it lets the frame go.
constexpr qint64 kSearchSliceMs = 8;
// Two zooms this close are the same step.
constexpr double kSameZoom = 1e-3;

} // namespace

// The list must stay in ascending order, because zoomIn takes the first larger step from the front
// and zoomOut the first smaller one from the back. Its ends equal kMinZoom and kMaxZoom.
const QList<double>& PdfReader::zoomSteps() {
    static const QList<double> steps{0.25, 0.33, 0.5,  0.67, 0.75, 0.8, 0.9, 1.0, 1.1,
                                     1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0, 5.0};
    return steps;
}

PdfReader::PdfReader(QObject* parent) : QObject(parent) {
    // Single shot with a zero interval: each slice of the search starts the next one itself, and
    // the event loop gets to handle waiting events in between.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(0);
    connect(&m_searchTimer, &QTimer::timeout, this, &PdfReader::searchSome);
}

// The pages' pictures go with the reader: their memory goes back to the system.
PdfReader::~PdfReader() {
    returnFreedMemorySoon();
}

QPdfDocument* PdfReader::document() const {
    return m_searchModel ? m_searchModel->document() : nullptr;
}

void PdfReader::setSearchModel(QPdfSearchModel* model) {
    if (model == m_searchModel)
        return;
    // The old model's signals are cut first, so that a later document change in it does not call
    // readDocument on this reader.
    if (m_searchModel)
        m_searchModel->disconnect(this);
    m_searchModel = model;
    if (model) {
        connect(model, &QPdfSearchModel::documentChanged, this, &PdfReader::readDocument);
    }
    readDocument();
    emit searchModelChanged();
}

void PdfReader::setMemory(PdfViewMemory* memory) {
    if (memory == m_memory)
        return;
    m_memory = memory;
    takeUpRememberedView();
    emit memoryChanged();
}

void PdfReader::setDocumentKey(const QString& key) {
    if (key == m_documentKey)
        return;
    // The key is stored before the view is taken up, because setZoom remembers under
    // m_documentKey; in the other order the new document's zoom would be written to the previous
    // document's entry.
    m_documentKey = key;
    takeUpRememberedView();
    emit documentKeyChanged();
}

void PdfReader::setViewport(const QSizeF& size) {
    if (size == m_viewport)
        return;
    m_viewport = size;
    emit viewportChanged();
    // A fitted zoom follows the size of the view, while a Custom zoom stays as the student set it.
    if (m_mode != ZoomMode::Custom)
        setZoom(m_mode, fittedZoom(m_mode));
}

// The document's pages and sizes, read again whenever it loads (a new address reloads the same
// document object).
void PdfReader::readDocument() {
    QPdfDocument* doc = document();
    // The signals are connected when the document object changes and not on each call, since this
    // method is itself their slot and would otherwise gain another connection every time it ran.
    if (doc != m_document) {
        if (m_document)
            m_document->disconnect(this);
        m_document = doc;
        if (doc) {
            connect(doc, &QPdfDocument::statusChanged, this, &PdfReader::readDocument);
            connect(doc, &QPdfDocument::pageCountChanged, this, &PdfReader::readDocument);
        }
    }
    // A document that is still loading, or that failed, counts as having no pages. Sizes are read
    // only in the Ready state.
    const bool ready = doc && doc->status() == QPdfDocument::Status::Ready;
    const int count = ready ? doc->pageCount() : 0;
    QSizeF largest;
    for (int page = 0; page < count; ++page) {
        const QSizeF size = doc->pagePointSize(page);
        // Width and height grow separately, so the result need not be the size of a real page: 612
        // x 792 and 792 x 612 together give 792 x 792.
        largest = largest.expandedTo(size);
    }
    // Status and page count can both report the same load, so a call that finds nothing new stops
    // here and leaves the selection and the search alone.
    if (count == m_pageCount && largest == m_largestPage)
        return;
    m_pageCount = count;
    m_largestPage = largest;
    // The inner max keeps the upper bound at 0 for an empty document; clamp requires that its
    // bounds are not reversed.
    m_currentPage = std::clamp(m_currentPage, 0, std::max(0, count - 1));
    clearSelection();
    emit documentChanged();
    // Sent even when the index is the same, because pageNumberText is announced by this signal and
    // also depends on the page count.
    emit currentPageChanged();
    if (m_mode != ZoomMode::Custom)
        setZoom(m_mode, fittedZoom(m_mode));
    restartSearch();
}

void PdfReader::takeUpRememberedView() {
    // Called after either the memory or the key changes, so the two may be set in any order. With
    // no memory or no entry, the defaults of View apply.
    const auto view = m_memory ? m_memory->recall(m_documentKey) : std::nullopt;
    const PdfViewMemory::View chosen = view.value_or(PdfViewMemory::View{});
    // For a fitted mode the remembered number is not used; the zoom is worked out again, as the
    // view may have another size now.
    setZoom(chosen.mode, chosen.mode == ZoomMode::Custom ? chosen.zoom : fittedZoom(chosen.mode));
}

double PdfReader::fittedZoom(ZoomMode mode) const {
    // Without a page size or a view size there is nothing to divide by, so the present zoom stands
    // until readDocument or setViewport calls again.
    if (m_largestPage.isEmpty() || m_viewport.isEmpty())
        return m_zoom;
    const double width = (m_viewport.width() - 2 * kFitMargin) / m_largestPage.width();
    if (mode == ZoomMode::FitWidth)
        return width;
    const double height = (m_viewport.height() - 2 * kFitMargin) / m_largestPage.height();
    // The smaller ratio lets the whole page show. For a 612 x 792 page in a 1224 x 816 view, the
    // width gives 1200 / 612 = 1.96 and the height 792 / 792 = 1.0, so FitPage takes 1.0 and
    // FitWidth 1.96.
    return std::min(width, height);
}

void PdfReader::setZoom(ZoomMode mode, double zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Remembering comes before the early return below, so a newly opened document gets its entry
    // even when its zoom equals the one already shown. An empty key is not stored.
    if (m_memory && !m_documentKey.isEmpty())
        m_memory->remember(m_documentKey, {mode, zoom});
    // The small tolerance keeps rounding differences in a refit from announcing a zoom that did
    // not really change.
    if (mode == m_mode && std::abs(zoom - m_zoom) < 1e-9)
        return;
    m_mode = mode;
    m_zoom = zoom;
    emit zoomChanged();
}

QString PdfReader::zoomText() const {
    return QString::number(std::lround(m_zoom * 100)) + '%';
}

void PdfReader::zoomIn() {
    const auto& steps = zoomSteps();
    // kSameZoom keeps a zoom that already sits on a step from finding that step again: 1.25 goes
    // to 1.5, while a fitted 1.2 goes to 1.25.
    const auto next = std::find_if(steps.begin(), steps.end(),
                                   [this](double step) { return step > m_zoom + kSameZoom; });
    setZoom(ZoomMode::Custom, next == steps.end() ? kMaxZoom : *next);
}

void PdfReader::zoomOut() {
    const auto& steps = zoomSteps();
    // Searching from the back finds the largest smaller step: both 1.25 and a fitted 1.2 go to
    // 1.1.
    const auto previous = std::find_if(steps.rbegin(), steps.rend(),
                                       [this](double step) { return step < m_zoom - kSameZoom; });
    setZoom(ZoomMode::Custom, previous == steps.rend() ? kMinZoom : *previous);
}

void PdfReader::fitWidth() {
    setZoom(ZoomMode::FitWidth, fittedZoom(ZoomMode::FitWidth));
}

void PdfReader::fitPage() {
    setZoom(ZoomMode::FitPage, fittedZoom(ZoomMode::FitPage));
}

void PdfReader::setCurrentPage(int page) {
    page = std::clamp(page, 0, std::max(0, m_pageCount - 1));
    // The view reports its middle page repeatedly while scrolling; an unchanged page ends here
    // without a signal.
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit currentPageChanged();
    // The pictures of the pages scrolled past were let go: their memory goes back once the
    // student stops moving through the document.
    returnFreedMemorySoon();
}

QString PdfReader::pageNumberText() const {
    return m_pageCount > 0 ? QString::number(m_currentPage + 1) : QString();
}

QString PdfReader::pageCountText() const {
    return m_pageCount > 0 ? QStringLiteral("of %1").arg(m_pageCount) : QString();
}

void PdfReader::requestPage(int page) {
    if (m_pageCount <= 0)
        return;
    page = std::clamp(page, 0, m_pageCount - 1);
    setCurrentPage(page);
    // Sent even if the page is already current, so asking for the page in view still brings it to
    // its top. Scrolling does not come through here, so it is not answered with a request to move.
    emit pageRequested(page);
}

bool PdfReader::goToPage(const QString& typed) {
    bool ok = false;
    const qlonglong number = typed.trimmed().toLongLong(&ok);
    if (!ok || m_pageCount <= 0)
        return false;
    // The number is limited while still 64 bits wide, then turned into an index from 0. In a
    // document of 12 pages, "7" gives 6, "99" gives 11 and "0" gives 0.
    requestPage(static_cast<int>(std::clamp<qlonglong>(number, 1, m_pageCount) - 1));
    return true;
}

void PdfReader::nextPage() {
    // Going past either end is left to requestPage, which limits the index; on the last page this
    // asks for the last page again.
    requestPage(m_currentPage + 1);
}
void PdfReader::previousPage() {
    requestPage(m_currentPage - 1);
}
void PdfReader::firstPage() {
    requestPage(0);
}
void PdfReader::lastPage() {
    requestPage(m_pageCount - 1);
}

void PdfReader::setSearchText(const QString& text) {
    // Compared as typed, while the search itself uses trimmed words; a text of spaces alone
    // therefore counts as no search.
    if (text == m_searchText)
        return;
    m_searchText = text;
    restartSearch();
}

// A new search: the document's search model takes the words, and the pages are asked for their
// matches from the first on, a slice at a time, so the window keeps drawing while a long
// document is searched.
void PdfReader::restartSearch() {
    m_searchTimer.stop();
    m_matches.clear();
    m_currentMatch = -1;
    m_matchChosen = false;
    // Fixed at the start, because choosing a match changes m_currentPage while later slices still
    // compare against the page the search began from.
    m_searchFrom = m_currentPage;
    const QString words = m_searchText.trimmed();
    if (m_searchModel)
        m_searchModel->setSearchString(words);
    // With no words or no model, all pages count as searched, so searchDone() holds at once and
    // the timer is not started.
    m_searchedPages = words.isEmpty() || !m_searchModel ? m_pageCount : 0;
    emit searchChanged();
    if (!searchDone())
        m_searchTimer.start();
}

void PdfReader::searchSome() {
    if (!m_searchModel || searchDone())
        return;
    QElapsedTimer slice;
    slice.start();
    const int before = matchCount();
    // The time is checked between pages, so a page that has been started is finished even if it
    // takes longer than the slice.
    while (!searchDone() && slice.elapsed() < kSearchSliceMs) {
        const int page = m_searchedPages++;
        const QList<QPdfLink> found = m_searchModel->resultsOnPage(page);
        for (const QPdfLink& link : found) {
            const QList<QRectF> rects = link.rectangles();
            QRectF box;
            // A match broken over two lines has a rectangle for each; they are joined into one box
            // that covers both, so each match is one entry.
            for (const QRectF& rect : rects)
                box = box.united(rect);
            m_matches.append({page, box});
        }
    }
    // The first match at or after the page in view is chosen by itself; failing that, once
    // every page is searched, the first of the document.
    if (!m_matchChosen) {
        // Starts at this slice's first match, since earlier slices have already tested theirs.
        // With the search begun on page index 5, matches on pages 1 and 3 are passed over and one
        // on page 7 is chosen; if none follows, the match on page 1 is chosen at the end.
        for (int i = before; i < matchCount(); ++i) {
            if (m_matches.at(i).page >= m_searchFrom) {
                chooseMatch(i);
                break;
            }
        }
        if (!m_matchChosen && searchDone() && !m_matches.isEmpty())
            chooseMatch(0);
    }
    emit searchChanged();
    if (!searchDone())
        m_searchTimer.start();
}

void PdfReader::chooseMatch(int index) {
    if (index < 0 || index >= matchCount())
        return;
    // Also set when the student picks a match during the search, so that later slices do not move
    // the view away from it.
    m_matchChosen = true;
    m_currentMatch = index;
    const Match& match = m_matches.at(index);
    setCurrentPage(match.page);
    emit searchChanged();
    emit matchRequested(match.page, match.rect);
}

void PdfReader::nextMatch() {
    if (m_matches.isEmpty())
        return;
    // Goes round within the matches found so far: of 14, index 13 is followed by 0. During a
    // search the list may still grow.
    chooseMatch(m_currentMatch < 0 ? 0 : (m_currentMatch + 1) % matchCount());
}

void PdfReader::previousMatch() {
    if (m_matches.isEmpty())
        return;
    // Both the first match and no match at all (-1) lead to the last one found.
    chooseMatch(m_currentMatch <= 0 ? matchCount() - 1 : m_currentMatch - 1);
}

int PdfReader::currentMatchPage() const {
    // m_currentMatch is either -1 or a valid index, because restartSearch clears it together with
    // m_matches and the list otherwise only grows.
    return m_currentMatch >= 0 ? m_matches.at(m_currentMatch).page : -1;
}

QRectF PdfReader::currentMatchRect() const {
    return m_currentMatch >= 0 ? m_matches.at(m_currentMatch).rect : QRectF();
}

QString PdfReader::matchText() const {
    if (m_searchText.trimmed().isEmpty())
        return {};
    if (m_matches.isEmpty())
        return searchDone() ? QStringLiteral("No matches") : QString();
    // The plus sign marks a count that may still rise: the second of 14 reads "2 of 14+" during
    // the search and "2 of 14" after it. The form without a position appears while only matches
    // before the starting page have been found.
    const QString total = QString::number(matchCount()) + (searchDone() ? "" : "+");
    if (m_currentMatch < 0)
        return QStringLiteral("%1 matches").arg(total);
    return QStringLiteral("%1 of %2").arg(m_currentMatch + 1).arg(total);
}

QVariantList PdfReader::matchesOnPage(int page) const {
    QVariantList rects;
    for (const Match& match : m_matches) {
        if (match.page == page)
            rects.append(QVariant::fromValue(match.rect));
    }
    return rects;
}

void PdfReader::selectText(int page, const QPointF& from, const QPointF& to) {
    QPdfDocument* doc = document();
    if (!doc || page < 0 || page >= m_pageCount)
        return;
    const QPdfSelection selection = doc->getSelection(page, from, to);
    QList<QRectF> rects;
    if (selection.isValid()) {
        const QList<QPolygonF> bounds = selection.bounds();
        // Each polygon is reduced to its upright bounding box, the form in which selectionOnPage
        // hands the lines to the view.
        for (const QPolygonF& line : bounds)
            rects.append(line.boundingRect());
    }
    const QString text = selection.isValid() ? selection.text() : QString();
    // While the mouse is dragged, many positions select the same text; these end here without a
    // signal.
    if (page == m_selectionPage && text == m_selectedText && rects == m_selectionRects)
        return;
    // A selection without text is stored as none: the page becomes -1 and the rectangles are
    // dropped, so the three fields agree.
    m_selectionPage = text.isEmpty() ? -1 : page;
    m_selectedText = text;
    m_selectionRects = text.isEmpty() ? QList<QRectF>() : rects;
    emit selectionChanged();
}

void PdfReader::clearSelection() {
    if (m_selectionPage < 0 && m_selectedText.isEmpty())
        return;
    m_selectionPage = -1;
    m_selectedText.clear();
    m_selectionRects.clear();
    emit selectionChanged();
}

QVariantList PdfReader::selectionOnPage(int page) const {
    QVariantList rects;
    if (page != m_selectionPage)
        return rects;
    for (const QRectF& rect : m_selectionRects)
        rects.append(QVariant::fromValue(rect));
    return rects;
}

bool PdfReader::copySelection() const {
    // With nothing selected the clipboard keeps what it held.
    if (m_selectedText.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(m_selectedText);
    return true;
}

} // namespace qemi
