#pragma once

#include <QString>

class QWindow;

namespace qemi {

// A window of one process shown inside a window of another: the program's web pages that run in
// a process of their own. Only where the windowing system lets one program's window hold
// another's (X11); elsewhere pages run inside the program.
namespace EmbeddedWindow {

// Whether this session's windowing system can hold a window of another process.
bool supported();

// The name another process gives to embed() to place its window inside window.
QString idOf(QWindow* window);

// Places window inside the window of another process that id names, and returns that window
// (for windows that should stay above it: pop-ups). Null when id names no window (the window
// then stays as it was).
QWindow* embed(QWindow* window, const QString& id);

// Gives window the keyboard. A window placed inside another's gets it only when asked: a click
// alone does not move it there.
void takeKeyboard(QWindow* window);

} // namespace EmbeddedWindow
} // namespace qemi
