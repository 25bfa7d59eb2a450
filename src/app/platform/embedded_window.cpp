/*
 * Puts a window of this process inside another process's window under X11, with the native window
 * id passed between them as decimal text that idOf() writes and embed() reads.
 */
#include "app/platform/embedded_window.h"

#include <QGuiApplication>
#include <QWindow>

#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace qemi::EmbeddedWindow {

bool supported() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// winId() creates the native window if there is none yet.
QString idOf(QWindow* window) {
    return window ? QString::number(quint64(window->winId())) : QString();
}

QWindow* embed(QWindow* window, const QString& id) {
    bool ok = false;
    const quint64 native = id.toULongLong(&ok);
    // Text that is not a number clears ok, and "0" parses but names no window; both return before
    // window is touched.
    if (!ok || native == 0 || !window || !supported()) {
        return nullptr;
    }
    // The other program's window, as a parent for ours; it lives as long as this process.
    QWindow* container = QWindow::fromWinId(WId(native));
    if (!container) {
        return nullptr;
    }
    window->setParent(container);
    window->create();
    return container;
}

void takeKeyboard(QWindow* window) {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window || !window->handle()) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()),
                        XCB_CURRENT_TIME);
    // xcb only queues the request; the flush sends it now.
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace qemi::EmbeddedWindow
