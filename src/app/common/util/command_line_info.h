#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qemi {

// The answers to "--version" and "--help" (also "-v" and "-h"): the text to print, given the
// arguments that are not settings (AppSettings::remaining()); nothing for any other start. They
// are answered before anything of the window or the web engine exists, so they work without a
// display. A start for a sign-in link never gets here: its remaining arguments are links alone.
std::optional<QString> commandLineInfo(const QStringList& remaining);

} // namespace qemi
