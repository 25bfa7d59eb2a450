#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qemi {

// Before the application object exists: the qemi web scheme, the graphics API, the web engine.
void prepareGuiPlatform();
// After it exists: names, version, window icon.
void configureApplication();
// The first argument that is a qemi: link.
std::optional<QString> launchLinkFrom(const QStringList& arguments);

} // namespace qemi
