/*
 * Finds entries by the starts of their words and marks the matches in text. Queries and entries
 * both pass through fold, so they are compared in the same form. setEntries folds a kind's texts
 * into one string and sorts its words; find looks up each query word there and keeps the entries
 * that every word reached. matchedRanges uses the positions fold records to get from folded
 * characters back to the original text, and markedText turns those ranges into HTML.
 */
#include "app/common/search/search_index.h"

#include <algorithm>

namespace qemi::search {

namespace {

// Surrogates count as word characters, so a character outside the 16-bit range is not split
// between its halves; an emoji therefore counts as part of a word too.
bool isWordChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    }
    return c.isLetterOrNumber() || c.isSurrogate();
}

// Letters whose plain form is no decomposition of theirs.
const char16_t* plainFormOf(char32_t c) {
    switch (c) {
    case U'ß':
        return u"ss";
    case U'æ':
        return u"ae";
    case U'œ':
        return u"oe";
    case U'ø':
        return u"o";
    case U'đ':
        return u"d";
    case U'ł':
        return u"l";
    case U'ı':
        return u"i";
    case U'þ':
        return u"th";
    default:
        return nullptr;
    }
}

// add puts one position in origins for each UTF-16 unit it appends to out. The two must stay the
// same length, as matchedRanges indexes origins by positions in the folded text.
void appendFolded(QString& out, char32_t c, QList<qsizetype>* origins, qsizetype at) {
    const auto add = [&](QChar ch) {
        out.append(ch);
        if (origins) {
            origins->append(at);
        }
    };
    if (c < 0x80) {
        add(QChar(c >= U'A' && c <= U'Z' ? c + 32 : c));
        return;
    }
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing) {
        return; // an accent of the letter before
    }
    // The parts go through this function again, to be lowered or dropped in turn: É gives E and an
    // acute accent, of which only e is left.
    if (QChar::decompositionTag(c) != QChar::NoDecomposition) {
        const QString parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            char32_t part = parts.at(i).unicode();
            if (parts.at(i).isHighSurrogate() && i + 1 < parts.size()) {
                part = QChar::surrogateToUcs4(parts.at(i), parts.at(i + 1));
                ++i;
            }
            // A part equal to c would recurse without end.
            if (part != c) {
                appendFolded(out, part, origins, at);
            }
        }
        return;
    }
    const char32_t lower = QChar::toCaseFolded(c);
    if (const char16_t* plain = plainFormOf(lower)) {
        for (; *plain; ++plain) {
            add(QChar(*plain));
        }
        return;
    }
    if (QChar::requiresSurrogates(lower)) {
        add(QChar(QChar::highSurrogate(lower)));
        add(QChar(QChar::lowSurrogate(lower)));
    } else {
        add(QChar(static_cast<char16_t>(lower)));
    }
}

// The first position from `from` on where word starts a word of text, before `end`; -1 when none.
qsizetype findWordStart(QStringView text, QStringView word, qsizetype from, qsizetype end) {
    const QStringView within = text.first(end); // nothing past end is looked at
    while (from < end) {
        const qsizetype at = within.indexOf(word, from);
        if (at < 0) {
            return -1;
        }
        // In "citizen zen" the word "zen" is first seen at 4, after a letter, so the search goes
        // on from 5 and returns 8.
        if (at == 0 || !isWordChar(text.at(at - 1))) {
            return at;
        }
        from = at + 1;
    }
    return -1;
}

} // namespace

// "Straße" gives "strasse" with origins 0, 1, 2, 3, 4, 4, 5: both letters made from the ß point
// back to it. ASCII is handled here directly, the rest by appendFolded.
QString fold(QStringView text, QList<qsizetype>* origins) {
    QString out;
    out.reserve(text.size());
    if (origins) {
        origins->clear();
        origins->reserve(text.size());
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            const char16_t u = ch.unicode();
            out.append(QChar(u >= u'A' && u <= u'Z' ? u + 32 : u));
            if (origins) {
                origins->append(i);
            }
            continue;
        }
        char32_t c = ch.unicode();
        const qsizetype at = i;
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, text.at(i + 1));
            ++i;
        }
        appendFolded(out, c, origins, at);
    }
    return out;
}

QStringList queryWords(QStringView query) {
    const QString folded = fold(query);
    QStringList words;
    qsizetype start = -1;
    // The step past the end counts as a non-word character, so a word that reaches the end is
    // closed too.
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool word = i < folded.size() && isWordChar(folded.at(i));
        if (word && start < 0) {
            start = i;
        } else if (!word && start >= 0) {
            words.append(folded.mid(start, i - start));
            start = -1;
        }
    }
    return words;
}

QList<std::pair<qsizetype, qsizetype>> matchedRanges(const QString& text,
                                                     const QStringList& words) {
    QList<qsizetype> origins;
    const QString folded = fold(text, &origins);
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (const QString& word : words) {
        if (word.isEmpty()) {
            continue;
        }
        for (qsizetype at = findWordStart(folded, word, 0, folded.size()); at >= 0;
             at = findWordStart(folded, word, at + 1, folded.size())) {
            const qsizetype start = origins.at(at);
            // Taken from the origin of the last matched character, since folding can change
            // lengths: "stras" in "Straße" ends on the ß at 4, so the range is [0, 5).
            qsizetype end = origins.at(at + word.size() - 1) + 1;
            // The whole of the last character: its second half, and the accents that follow it.
            while (end < text.size() && (text.at(end).isLowSurrogate() || text.at(end).isMark())) {
                ++end;
            }
            ranges.append({start, end});
        }
    }
    std::sort(ranges.begin(), ranges.end());
    QList<std::pair<qsizetype, qsizetype>> merged;
    for (const auto& range : ranges) {
        // Overlapping and touching ranges become one, so the bold tags do not nest: "sem" and
        // "semester" in "Semester" give [0, 3) and [0, 8), merged into [0, 8).
        if (!merged.isEmpty() && range.first <= merged.last().second) {
            merged.last().second = std::max(merged.last().second, range.second);
        } else {
            merged.append(range);
        }
    }
    return merged;
}

QString markedText(const QString& text, const QStringList& words, qsizetype maxLength) {
    const QString plain = text.simplified();
    const auto ranges = matchedRanges(plain, words);
    qsizetype from = 0;
    qsizetype to = plain.size();
    if (maxLength > 0 && plain.size() > maxLength) {
        // With maxLength 90, a first match at 60 lies beyond 30, so the text starts after the last
        // space at or before 60 - 22 = 38. This condition also keeps that position positive;
        // lastIndexOf would count a negative one from the end.
        if (!ranges.isEmpty() && ranges.first().first > maxLength / 3) {
            // Start at a word a little before the first match.
            from = plain.lastIndexOf(QLatin1Char(' '), ranges.first().first - maxLength / 4);
            from = from < 0 ? 0 : from + 1;
        }
        to = std::min(plain.size(), from + maxLength);
        if (to < plain.size()) {
            // The end moves back to a space only if that keeps more than half of maxLength;
            // otherwise a long word is cut.
            const qsizetype space = plain.lastIndexOf(QLatin1Char(' '), to);
            to = space > from + maxLength / 2 ? space : to;
        }
    }
    QString html;
    if (from > 0) {
        html += QStringLiteral("…");
    }
    qsizetype at = from;
    for (const auto& [start, end] : ranges) {
        const qsizetype s = std::max(start, from);
        const qsizetype e = std::min(end, to);
        if (s >= e) {
            continue;
        }
        // Each piece is escaped after the cutting, so no cut can fall inside an escaped character.
        html += plain.mid(at, s - at).toHtmlEscaped();
        html +=
            QStringLiteral("<b>") + plain.mid(s, e - s).toHtmlEscaped() + QStringLiteral("</b>");
        at = e;
    }
    html += plain.mid(at, to - at).toHtmlEscaped();
    if (to < plain.size()) {
        html += QStringLiteral("…");
    }
    return html;
}

void SearchIndex::setEntries(Kind kind, const QList<Entry>& entries) {
    Bucket& bucket = m_kinds[static_cast<int>(kind)];
    bucket = Bucket{};
    bucket.entries = entries;
    for (qsizetype e = 0; e < entries.size(); ++e) {
        for (const bool title : {true, false}) {
            const qsizetype from = bucket.text.size();
            bucket.text += fold(title ? entries.at(e).title : entries.at(e).description);
            // The space keeps the last word apart from the next text and gives the loop below a
            // non-word character at which to close it.
            bucket.text += QLatin1Char(' ');
            qsizetype start = -1;
            for (qsizetype i = from; i < bucket.text.size(); ++i) {
                const bool word = isWordChar(bucket.text.at(i));
                if (word && start < 0) {
                    start = i;
                } else if (!word && start >= 0) {
                    bucket.words.append({start, i - start, static_cast<int>(e), title});
                    start = -1;
                }
            }
        }
    }
    // The view is taken only now because the text could move in memory while it grew; the words
    // hold offsets for the same reason. The binary search in findIn relies on this sort order.
    const QStringView text(bucket.text);
    std::sort(bucket.words.begin(), bucket.words.end(), [text](const Word& a, const Word& b) {
        return text.sliced(a.start, a.length) < text.sliced(b.start, b.length);
    });
}

void SearchIndex::clear() {
    for (Bucket& bucket : m_kinds) {
        bucket = Bucket{};
    }
}

qsizetype SearchIndex::size() const {
    qsizetype n = 0;
    for (const Bucket& bucket : m_kinds) {
        n += bucket.entries.size();
    }
    return n;
}

SearchIndex::Results SearchIndex::find(const QStringList& words, int perKind) const {
    Results results;
    if (words.isEmpty()) {
        return results;
    }
    for (int k = 0; k < kKindCount; ++k) {
        results[k] = findIn(m_kinds.at(k), words, perKind);
    }
    return results;
}

SearchIndex::Found SearchIndex::findIn(const Bucket& bucket, const QStringList& words,
                                       int perKind) const {
    const QStringView text(bucket.text);
    // For each entry, the last query word (by its position) that every word so far matched, in
    // the entry and in its title.
    QList<int> matched(bucket.entries.size(), -1);
    QList<int> matchedInTitle(bucket.entries.size(), -1);
    for (int w = 0; w < words.size(); ++w) {
        const QStringView word(words.at(w));
        // The stretch of the sorted words that start with this one.
        auto it = std::lower_bound(
            bucket.words.cbegin(), bucket.words.cend(), word,
            [text](const Word& a, QStringView b) { return text.sliced(a.start, a.length) < b; });
        // Words with a common start stand side by side in sorted order: "phys" takes in "physical"
        // and "physics" and stops at "piano".
        for (; it != bucket.words.cend() && text.sliced(it->start, it->length).startsWith(word);
             ++it) {
            // An entry moves up one step per query word, and only from the step before. For "intro
            // phys", an entry with both goes -1, 0, 1, while one without "intro" stays at -1. A
            // second hit of the same word changes nothing.
            if (matched.at(it->entry) == w - 1) {
                matched[it->entry] = w;
            }
            if (it->inTitle && matchedInTitle.at(it->entry) == w - 1) {
                matchedInTitle[it->entry] = w;
            }
        }
    }
    const int last = static_cast<int>(words.size()) - 1;
    Found found;
    // The first pass takes entries whose title alone holds every word, the second the other
    // matches, so each is counted once. total goes on counting after perKind entries are taken.
    for (const bool titleFirst : {true, false}) {
        for (qsizetype e = 0; e < bucket.entries.size(); ++e) {
            if (matched.at(e) != last || (matchedInTitle.at(e) == last) != titleFirst) {
                continue;
            }
            ++found.total;
            if (found.entries.size() < perKind) {
                found.entries.append(&bucket.entries.at(e));
            }
        }
    }
    return found;
}

} // namespace qemi::search
