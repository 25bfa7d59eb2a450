#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qemi {

// Before the application object exists: the qemi web scheme, the file chooser, the graphics API,
// the web engine.
void prepareGuiPlatform();
// After it exists: names, version, window icon.
void configureApplication();
// The web engine's command-line flags given these flags of the environment
// (QTWEBENGINE_CHROMIUM_FLAGS): without its sandbox (sandboxDisabled, or --no-sandbox among them)
// the engine runs without zygote processes, so its renderer processes start with a page and end
// with it, and no helper process outlives the last web view. With the sandbox the zygotes are
// needed and stay for the program's life.
QByteArray webEngineFlags(const QByteArray& flags, bool sandboxDisabled);
// The first argument that is a qemi: link.
std::optional<QString> launchLinkFrom(const QStringList& arguments);

} // namespace qemi
