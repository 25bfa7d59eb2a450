/*
 * Turns typed text into a flat list of result rows, grouped by kind, and tracks which row is
 * current. setQuery stores the text and starts a timer; the timer, a newly arrived list or Enter
 * during the pause runs searchNow, which splits the text into words, asks the index and rebuilds
 * the rows. m_query is the latest text and m_words the words the rows were built from, so the two
 * can differ while the timer runs. Opening a row closes the drop-down and ends in a signal for the
 * screen that shows the item.
 */
#include "app/common/search/search_controller.h"

#include "app/common/session/session.h"
#include "app/core/timing.h"

#include <algorithm>

namespace qemi {

using search::Kind;

SearchController::SearchController(QObject* parent)
    : QObject(parent), m_loader(this), m_results(this) {
    connect(&m_loader, &SearchLoader::entriesChanged, this, &SearchController::setEntries);
    connect(&m_loader, &SearchLoader::loadingChanged, this, &SearchController::statusChanged);
    // The loader connected its own clear to this signal while m_loader was constructed, and slots
    // run in the order of connection, so its requests are dropped before endSession runs.
    connect(&Session::instance(), &Session::ended, this, &SearchController::endSession);
}

SearchController::~SearchController() {
    discardTimer(m_debounce);
}

QString SearchController::groupName(Kind kind) {
    switch (kind) {
    case Kind::Lecture:
        return QStringLiteral("Lectures");
    case Kind::Quiz:
        return QStringLiteral("Quizzes");
    case Kind::Assignment:
        return QStringLiteral("Assignments");
    case Kind::Note:
        return QStringLiteral("Course notes");
    case Kind::File:
        return QStringLiteral("Files");
    case Kind::Message:
        return QStringLiteral("Messages");
    }
    return {};
}

void SearchController::activate() {
    m_loader.loadMissing(true);
}

void SearchController::setQuery(const QString& query) {
    if (query != m_query) {
        m_query = query;
        emit queryChanged();
    }
    // A key never asks again for a list that failed: entering the field does.
    m_loader.loadMissing(false);
    // The drop-down shows for a query with words; its results follow after the pause.
    setShown(!search::queryWords(query).isEmpty());
    if (!m_debounce) {
        m_debounce = Timing::current().createTimer();
        connect(m_debounce.get(), &AppTimer::timeout, this, &SearchController::searchNow);
    }
    m_debounce->start(kDebounceMs, false);
}

bool SearchController::isSearchPending() const {
    return m_debounce && m_debounce->isActive();
}

void SearchController::setEntries(Kind kind, const QList<search::Entry>& entries) {
    m_index.setEntries(kind, entries);
    // With no words there is nothing to refresh. During the pause this runs the newest m_query
    // early, and searchNow stops the timer so that the same text is not searched twice.
    if (!m_words.isEmpty()) {
        searchNow(); // what arrived may match the query shown
    }
}

void SearchController::searchNow() {
    if (m_debounce) {
        m_debounce->stop();
    }
    m_words = search::queryWords(m_query);
    // The results point at entries inside m_index and hold only until it next changes, so they are
    // used up within this call.
    const search::SearchIndex::Results found = m_index.find(m_words, kPerKind);
    QList<SearchResultModel::Row> rows;
    for (int k = 0; k < search::kKindCount; ++k) {
        const Kind kind = static_cast<Kind>(k);
        for (const search::Entry* entry : found.at(k).entries) {
            // The kind's number in front keeps equal keys of two kinds apart: quiz 12 becomes
            // "1/12" and assignment 12 becomes "2/12".
            rows.append({k, groupName(kind), entry->key,
                         QString::number(k) + QLatin1Char('/') + entry->key, entry->title,
                         search::markedText(entry->title, m_words),
                         search::markedText(entry->description, m_words, kDetailLength),
                         entry == found.at(k).entries.first(), false});
        }
    }
    // Set before showRows, which reads it to flag the current row. Each search goes back to the
    // first result.
    m_currentRow = rows.isEmpty() ? -1 : 0;
    showRows(std::move(rows));
    emit currentRowChanged();
    emit statusChanged();
}

void SearchController::showRows(QList<SearchResultModel::Row> rows) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i].current = i == m_currentRow;
    }
    m_results.setRows(rows);
}

QString SearchController::statusText() const {
    if (m_words.isEmpty()) {
        return {};
    }
    if (m_results.rowCount() == 0) {
        return isLoading() ? QStringLiteral("Searching…")
                           : QStringLiteral("Nothing matches “%1”.").arg(m_query.simplified());
    }
    return isLoading() ? QStringLiteral("Loading more…") : QString();
}

void SearchController::moveCurrent(int delta) {
    const int count = m_results.rowCount();
    if (count == 0) {
        return;
    }
    setShown(true);
    // With 5 rows and row 4 current, +1 gives 5, which is clamped to 4, and setCurrentRow then
    // changes nothing.
    setCurrentRow(std::clamp(m_currentRow + delta, 0, count - 1));
}

void SearchController::setCurrentRow(int row) {
    if (row == m_currentRow) {
        return;
    }
    m_currentRow = row;
    showRows(m_results.rows());
    emit currentRowChanged();
}

void SearchController::openCurrent() {
    if (isSearchPending()) {
        searchNow(); // Enter right after a key opens what that key finds
    }
    openRow(m_currentRow);
}

void SearchController::openRow(int row) {
    if (row < 0 || row >= m_results.rowCount()) {
        return;
    }
    // kind and key are taken out before close(), because its signal may reach code that replaces
    // the rows and leaves this reference dangling.
    const SearchResultModel::Row& result = m_results.rows().at(row);
    const Kind kind = static_cast<Kind>(result.kind);
    const QString key = result.key;
    close();
    if (kind == Kind::Lecture) {
        if (const VideoData* lecture = m_loader.lecture(key)) {
            emit lectureWanted(*lecture);
        }
        return;
    }
    emit itemWanted(kind, key);
}

void SearchController::close() {
    setShown(false);
}

void SearchController::setShown(bool shown) {
    if (m_shown != shown) {
        m_shown = shown;
        emit resultsShownChanged();
    }
}

// The state is emptied before setShown and the signals after it, so whoever they reach reads an
// ended search, not half of one.
void SearchController::endSession() {
    discardTimer(m_debounce);
    m_index.clear();
    m_words.clear();
    m_query.clear();
    m_currentRow = -1;
    m_results.setRows({});
    setShown(false);
    emit queryChanged();
    emit currentRowChanged();
    emit statusChanged();
}

} // namespace qemi
