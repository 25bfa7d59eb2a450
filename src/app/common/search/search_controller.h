#pragma once

#include "app/common/search/search_index.h"
#include "app/common/search/search_loader.h"
#include "app/common/search/search_result_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <qqmlintegration.h>

namespace qemi {

class AppTimer;

// The header's "Search anything...": as the student types (150 ms after the last key), the
// titles and descriptions of the lectures, quizzes, assignments, course notes, the student's
// files and the contact thread's messages that match every word of the query, ignoring case and
// accents, at most 8 of each kind. What the search has not loaded yet is fetched the first time
// it is used in a session (SearchLoader); results then come from memory alone, and follow the
// lists as they arrive. Up and Down move through the results, Enter (or a click) opens one:
// lectureWanted / itemWanted ask the home screen to show it. Owned by the home controller;
// everything is forgotten when the Session ends.
class SearchController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the home controller")
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(qemi::SearchResultModel* results READ results CONSTANT)
    // The row Enter opens; -1 without results.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged)
    // The drop-down under the field shows: the student typed a query and has not closed it.
    Q_PROPERTY(bool resultsShown READ resultsShown NOTIFY resultsShownChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY statusChanged)
    // What the drop-down says besides the results: that nothing matches, or that more is loading.
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)

public:
    static constexpr int kDebounceMs = 150;
    static constexpr int kPerKind = 8;
    // The longest line of a description shown under a result's title.
    static constexpr int kDetailLength = 90;

    explicit SearchController(QObject* parent = nullptr);
    ~SearchController() override;

    // The field took the focus: what is not loaded yet is fetched, a list that failed again.
    Q_INVOKABLE void activate();
    // The field's text changed: the results follow kDebounceMs after the last change.
    Q_INVOKABLE void setQuery(const QString& query);
    // Up (-1) and Down (+1): the current row moves, stopping at the first and the last.
    Q_INVOKABLE void moveCurrent(int delta);
    // Enter: opens the current row.
    Q_INVOKABLE void openCurrent();
    Q_INVOKABLE void openRow(int row);
    // Escape, or the field lost the focus: the drop-down closes; the query stays.
    Q_INVOKABLE void close();

    // Runs the query at once (what the debounce timer runs).
    void searchNow();
    // The things of a kind to search (what the loader brings).
    void setEntries(search::Kind kind, const QList<search::Entry>& entries);

    const QString& query() const { return m_query; }
    SearchResultModel* results() { return &m_results; }
    int currentRow() const { return m_currentRow; }
    bool resultsShown() const { return m_shown; }
    bool isLoading() const { return m_loader.isLoading(); }
    // The results wait for the pause after the last key.
    bool isSearchPending() const;
    QString statusText() const;
    const search::SearchIndex& index() const { return m_index; }
    SearchLoader& loader() { return m_loader; }

    // The heading of a kind's group of results ("Lectures", "Quizzes", ...).
    static QString groupName(search::Kind kind);

signals:
    void queryChanged();
    void currentRowChanged();
    void resultsShownChanged();
    void statusChanged();
    // A result was opened.
    void lectureWanted(const qemi::VideoData& lecture);
    void itemWanted(qemi::search::Kind kind, const QString& key);

private:
    void setShown(bool shown);
    void setCurrentRow(int row);
    void showRows(QList<SearchResultModel::Row> rows);
    void endSession();

    SearchLoader m_loader;
    search::SearchIndex m_index;
    SearchResultModel m_results;
    QString m_query;
    // The words of the query the results show.
    QStringList m_words;
    int m_currentRow = -1;
    bool m_shown = false;
    std::unique_ptr<AppTimer> m_debounce;
};

} // namespace qemi
