#pragma once

#include <QList>
#include <QRect>
#include <QString>

// What a test sees of a web page's own process from outside: the processes it started and the
// X windows it placed in ours.
namespace qemi::test {

// Every process below pid (children, their children, ...), from /proc.
QList<qint64> descendantsOf(qint64 pid);
// Whether the process has ended (gone, or a zombie nobody has reaped yet).
bool processEnded(qint64 pid);
// The command line of a process, its arguments separated by spaces.
QString commandLineOf(qint64 pid);

struct XWindow {
    quint64 id = 0;
    QRect geometry; // in the parent window
    bool viewable = false;
};
// The X windows inside the window with this id (xwininfo).
QList<XWindow> childWindowsOf(quint64 windowId);

// A real click at a point of the screen and real key presses, through the X server (xdotool):
// they reach whichever window is there, whatever process owns it.
bool clickOnScreen(const QPoint& point);
bool pressKeys(const QStringList& keys);

} // namespace qemi::test
