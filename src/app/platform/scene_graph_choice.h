#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qemi {

// How Qt Quick draws the window. Where OpenGL is itself drawn by the processor (Mesa's llvmpipe,
// softpipe or swrast: no graphics driver), Qt Quick's software renderer is the cheaper one: it
// repaints only what changed, where OpenGL repaints the whole window for every frame.
enum class SceneGraph { OpenGL, Software };

// The choice: QEMI_RENDERER ("software", "opengl" or "auto"; empty means auto) wins; in auto,
// software when the OpenGL renderer's name is that of a processor rasteriser or no OpenGL
// context could be made (an empty name).
SceneGraph chooseSceneGraph(const QString& setting, const QByteArray& openGlRenderer);

// The choice that can be made before the application object exists, without loading any OpenGL
// driver: the setting's, or software where the machine has no graphics device at all (then the
// only OpenGL there is would run on the processor). Empty when only the renderer can tell.
std::optional<SceneGraph> earlySceneGraphChoice(const QString& setting, bool graphicsDevice);
// Whether the system shows a graphics device the OpenGL drivers could use (on Linux a node of
// /dev/dri; elsewhere assumed).
bool hasGraphicsDevice();
// Before the application object exists: applies the early choice (the environment's backend
// first, then the one above); otherwise asks for OpenGL, the renderer to be checked once the
// application exists. True when Qt Quick draws in software.
bool applyEarlySceneGraphChoice();

// Asks the platform's OpenGL for its renderer's name (through the context shared with the web
// engine) and applies the choice above, unless the environment already chose a backend
// (QT_QUICK_BACKEND, QMLSCENE_DEVICE). Call after the application object exists and before the
// first window. Returns the renderer's name for the log.
QByteArray applySceneGraphChoice();

} // namespace qemi
