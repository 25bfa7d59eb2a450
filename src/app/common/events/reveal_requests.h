#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace qemi {

// What a section should bring before the student when it shows: a quiz's or an assignment's
// card, a course note to open in its viewer, one of the student's files to download, a message
// of the contact thread. The header's search asks; the section that owns the thing takes the
// request once its list holds it (at once when the section is open, or when it is first built
// and has loaded). A new request of the same target replaces the one waiting; the requests
// waiting are forgotten when the Session ends.
class RevealRequests : public QObject {
    Q_OBJECT
public:
    enum class Target { Quiz, Assignment, CourseNote, UserFile, Message };
    Q_ENUM(Target)

    static RevealRequests& instance();

    void ask(Target target, const QString& key);
    // The key waiting for that target, if any.
    std::optional<QString> pending(Target target) const;
    // Ends the request waiting for that target: the section showed it, or its list has no such
    // thing.
    void done(Target target) { m_pending.remove(target); }
    // The request waiting for that target answered by the section's list: the row that rowOf
    // finds for its key (-1 when the list has no such thing). Either way the request ends; -1
    // without a request.
    int take(Target target, const std::function<int(const QString& key)>& rowOf);
    // Calls handler, for as long as context lives, each time that target is asked for.
    void onAsked(QObject* context, Target target, std::function<void()> handler);

signals:
    void asked(qemi::RevealRequests::Target target);

private:
    RevealRequests();
    QHash<Target, QString> m_pending;
};

} // namespace qemi
