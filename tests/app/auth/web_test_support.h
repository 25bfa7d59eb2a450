#pragma once

#include "app/qml_modules.h"
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTest>
#include <QUrl>
#include <QVariant>

class QQuickItem;
class QQuickWindow;

namespace qemi::test {

// Stands in for the system browser: remembers what the program asked it to open
// (QDesktopServices::setUrlHandler(scheme, &browser, "open")).
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Runs script in the page of a WebEngineView and returns its result (an invalid QVariant when
// no result came within timeoutMs).
QVariant runScript(QObject* webView, const QString& script, int timeoutMs = 15000);

// Waits until the view has finished loading an address that contains urlPart.
bool waitForPage(QObject* webView, const QString& urlPart, int timeoutMs = 30000);

// The centre of the element matched by selector, in the coordinates of the view's window.
QPointF elementCentre(QObject* webView, const QString& selector);

// A real mouse click on the element (through the window, as the student's click would come).
bool clickElement(QObject* webView, const QString& selector);

// A real mouse click in the middle of a Qt Quick item.
void clickItem(QQuickItem* item);

// The first object of the window (or any top-level window) with that objectName.
QObject* findInWindows(const QString& objectName);

} // namespace qemi::test

// A test main for suites with web views: the qemi web scheme and the web engine are set up before
// the application object, as the program does, and the user folders are private.
#define QEMI_WEB_TEST_MAIN(TestObject)                                                             \
    QEMI_IMPORT_QML_MODULES                                                                        \
    int main(int argc, char* argv[]) {                                                             \
        qemi::test::isolateUserFolders();                                                          \
        qemi::test::keepGraphicsDriverLoaded();                                                    \
        qemi::prepareGuiPlatform();                                                                \
        QGuiApplication app(argc, argv);                                                           \
        QCoreApplication::setApplicationName(QStringLiteral("qemi"));                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
