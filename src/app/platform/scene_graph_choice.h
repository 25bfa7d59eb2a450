#pragma once

#include <QByteArray>
#include <QString>

namespace qemi {

// How Qt Quick draws the window. Where OpenGL is itself drawn by the processor (Mesa's llvmpipe,
// softpipe or swrast: no graphics driver), Qt Quick's software renderer is the cheaper one: it
// repaints only what changed, where OpenGL repaints the whole window for every frame.
enum class SceneGraph { OpenGL, Software };

// The choice: QEMI_RENDERER ("software", "opengl" or "auto"; empty means auto) wins; in auto,
// software when the OpenGL renderer's name is that of a processor rasteriser or no OpenGL
// context could be made (an empty name).
SceneGraph chooseSceneGraph(const QString& setting, const QByteArray& openGlRenderer);

// Asks the platform's OpenGL for its renderer's name (through the context shared with the web
// engine) and applies the choice above, unless the environment already chose a backend
// (QT_QUICK_BACKEND, QMLSCENE_DEVICE). Call after the application object exists and before the
// first window. Returns the renderer's name for the log.
QByteArray applySceneGraphChoice();

} // namespace qemi
