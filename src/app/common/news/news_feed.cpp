/*
 * Holds the process-wide feed and its set of polling sections; the set keeps no count, so one
 * setPolling(false) ends a section's mark however often it was set.
 */
#include "app/common/news/news_feed.h"

namespace qemi {

NewsFeed& NewsFeed::instance() {
    static NewsFeed* feed = new NewsFeed;
    return *feed;
}

void NewsFeed::setPolling(Section section, bool polling) {
    if (polling) {
        m_polling.insert(section);
    } else {
        m_polling.remove(section);
    }
}

} // namespace qemi
