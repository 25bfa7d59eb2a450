#pragma once

#include "app/qml_modules.h"
#include <QByteArray>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace qemi::test {

// Points HOME, the XDG folders and the runtime folder of this process at a fresh temporary
// folder, so a test never sees the developer's files or another test's. Call before anything
// reads a standard location.
void isolateUserFolders();
QString userFolder();

// In the sanitizer build: keeps the system's software OpenGL driver loaded until the process
// ends. The driver is unloaded at exit with its process-wide state still allocated, which leak
// detection then reports from a module it can no longer name. Nothing in other builds.
void keepGraphicsDriverLoaded();

// Resets the process-wide registry, navigator, toasts, storage and timing between tests.
void resetAppState();

// A port on 127.0.0.1 that the system handed out and that was closed again: nothing listens on
// it, and no other test's server was given it at that moment.
quint16 closedPort();

// The items of a window with the given object name, walking the visual tree (Repeater and
// Loader items have no QObject parent to find them by). onlyVisible drops hidden ones.
QList<QQuickItem*> findItems(QQuickWindow* window, const QString& objectName,
                             bool onlyVisible = false);

} // namespace qemi::test

// A test main with a GUI application (QML, images) and isolated user folders.
#define QEMI_TEST_MAIN(TestObject)                                                                 \
    QEMI_IMPORT_QML_MODULES                                                                        \
    int main(int argc, char* argv[]) {                                                             \
        qemi::test::isolateUserFolders();                                                          \
        qemi::test::keepGraphicsDriverLoaded();                                                    \
        QGuiApplication app(argc, argv);                                                           \
        QCoreApplication::setApplicationName(QStringLiteral("qemi"));                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
