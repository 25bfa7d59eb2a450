#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

namespace qemi::search {

// The kinds of thing the header's search finds, in the order their groups are listed.
enum class Kind { Lecture, Quiz, Assignment, Note, File, Message };
inline constexpr int kKindCount = 6;

// One searchable thing: its kind, the key that names it among its kind (an id as text, or a
// message's digest), and the plain text of its title and description.
struct Entry {
    Kind kind = Kind::Lecture;
    QString key;
    QString title;
    QString description;
};

// The text as it is compared: lower case, without accents ("Zoë" -> "zoe", "Straße" ->
// "strasse"). When origins is given it receives, for each character of the result, the position
// in text of the character it came from.
QString fold(QStringView text, QList<qsizetype>* origins = nullptr);

// The words of a query, folded; a word is a run of letters and digits ("hand-in" is two words).
QStringList queryWords(QStringView query);

// Where the words match in text: each occurrence of a word at the start of one of text's words,
// as [start, end) positions in text, sorted and merged.
QList<std::pair<qsizetype, qsizetype>> matchedRanges(const QString& text, const QStringList& words);

// text as HTML with each match of words in bold: the text is escaped first, so whatever it holds
// shows as written. maxLength > 0 keeps a stretch of about that many characters around the first
// match, with an ellipsis where the text was cut.
QString markedText(const QString& text, const QStringList& words, qsizetype maxLength = 0);

// The searchable things of every kind. A thing matches when each word of the query starts a word
// of its title or of its description; matches whose title holds every word come first, then the
// others, each in the order they were given.
class SearchIndex {
public:
    struct Found {
        QList<const Entry*> entries; // at most the limit asked for
        int total = 0;               // every match of the kind
    };
    using Results = std::array<Found, kKindCount>;

    // Replaces the things of that kind.
    void setEntries(Kind kind, const QList<Entry>& entries);
    void clear();
    qsizetype size() const;
    qsizetype size(Kind kind) const { return m_kinds.at(static_cast<int>(kind)).entries.size(); }

    // The matches of the folded words (queryWords), at most perKind of each kind; none for no
    // words.
    Results find(const QStringList& words, int perKind) const;

private:
    // The words of a kind's titles and descriptions, folded and sorted, so that the words a query
    // word starts are found by a binary search: those of one stretch of the list.
    struct Word {
        qsizetype start = 0; // in text
        qsizetype length = 0;
        int entry = 0;
        bool inTitle = false;
    };
    struct Bucket {
        QList<Entry> entries;
        QString text; // the folded titles and descriptions, one after the other
        QList<Word> words;
    };
    Found findIn(const Bucket& bucket, const QStringList& words, int perKind) const;

    std::array<Bucket, kKindCount> m_kinds;
};

} // namespace qemi::search
