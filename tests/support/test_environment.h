#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

namespace qemi::test {

// Points HOME, the XDG folders and the runtime folder of this process at a fresh temporary
// folder, so a test never sees the developer's files or another test's. Call before anything
// reads a standard location.
void isolateUserFolders();
QString userFolder();

// Resets the process-wide registry, navigator, toasts, storage and timing between tests.
void resetAppState();

} // namespace qemi::test

// A test main with a GUI application (QML, images) and isolated user folders.
#define QEMI_TEST_MAIN(TestObject)                                                                 \
    Q_IMPORT_QML_PLUGIN(QemiPlugin)                                                                \
    int main(int argc, char* argv[]) {                                                             \
        qemi::test::isolateUserFolders();                                                          \
        QGuiApplication app(argc, argv);                                                           \
        QCoreApplication::setApplicationName(QStringLiteral("qemi"));                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
