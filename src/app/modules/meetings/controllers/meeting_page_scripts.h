#pragma once

#include <QList>
#include <QString>

class QObject;

namespace qemi::MeetingPageScripts {

// What a page script writes to the page's console once it has found the meeting's join
// controls (the name field, the Join button, or Google Meet's meeting details): the meeting
// screen then stops waiting to offer the system browser.
inline constexpr const char* kJoinControlsShown = "qemi: the meeting's join controls are shown";

struct Script {
    QString name;
    QString source;
};

// The text as a JavaScript string literal in double quotes: quotes, backslashes, line breaks and
// every character outside printable ASCII are escaped, so no text can end the literal or change
// the script around it.
QString jsStringLiteral(const QString& text);

// What the name filler writes into the name field: the name, " - " and the roll number, or the
// name alone when the student has no roll number.
QString participantName(const QString& studentName, const QString& rollNo);

// The scripts a meeting page gets at the creation of each document, in order: for a Google Meet
// link the meeting-details remover only; for any other link the name filler, the join clicker
// and the web-client script. Each polls the page until its element shows, acts once and stops;
// the join clicker waits for the name filler where the page has a name field.
// Each acts only on a document of the meeting link's host (or of a host under it, where the
// link's own navigation commonly lands): a page elsewhere that the meeting leads to never
// reads the student's name nor gets its buttons pressed.
QList<Script> forLink(bool googleMeet, const QString& participant, const QString& host);

// source, run only when the document's host is host or a host under it.
QString onlyOnHost(const QString& host, const QString& source);

// Registers the scripts on a Qt WebEngine view (its userScripts), to run at the creation of
// every document it loads, frames included, in the page's main world. False when the view has no
// script collection.
bool install(QObject* webView, const QList<Script>& scripts);

} // namespace qemi::MeetingPageScripts
