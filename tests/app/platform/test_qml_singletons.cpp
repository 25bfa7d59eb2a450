/*
 * For each singleton, loads a tiny QML document that stores the singleton's QML name in a
 * property, then compares that object with the one the C++ instance() returns. A row holds the
 * import line, the QML name and the C++ object.
 */
#include "app/common/session/session.h"
#include "app/common/values/app_theme.h"
#include "app/core/navigator.h"
#include "app/modules/widgets/toast_model.h"
#include "app/platform/file_picker.h"
#include "app/platform/screen_activity.h"
#include "app/platform/updater.h"
#include "test_environment.h"

#include <QQmlApplicationEngine>

using namespace qemi;

// QML reaches the program's one instance of each singleton: a class QML can construct itself
// gets a second one, which the C++ side never talks to (a file question no dialog hears).
class TestQmlSingletons : public QObject {
    Q_OBJECT

private slots:
    void sameInstanceInQml_data() {
        QTest::addColumn<QString>("imports");
        QTest::addColumn<QString>("name");
        // The type streamed into a row must match its column exactly, hence the casts to QObject*
        // below.
        QTest::addColumn<QObject*>("instance");
        const QString core = QStringLiteral("import Qemi.Core\n");
        QTest::newRow("FilePicker")
            << core << "FilePicker" << static_cast<QObject*>(&FilePicker::instance());
        QTest::newRow("ScreenActivity")
            << core << "ScreenActivity" << static_cast<QObject*>(&ScreenActivity::instance());
        QTest::newRow("Session") << core << "Session"
                                 << static_cast<QObject*>(&Session::instance());
        QTest::newRow("AppTheme") << core << "AppTheme"
                                  << static_cast<QObject*>(&AppTheme::instance());
        QTest::newRow("Updater") << core << "Updater"
                                 << static_cast<QObject*>(&Updater::instance());
        // The QML name differs from the class name here, and the module is another one.
        QTest::newRow("Toasts") << QStringLiteral("import Qemi.Widgets\n") << "Toasts"
                                << static_cast<QObject*>(&ToastModel::instance());
    }
    void sameInstanceInQml() {
        QFETCH(QString, imports);
        QFETCH(QString, name);
        QFETCH(QObject*, instance);
        // QML keeps singletons per engine, so a new engine makes each row look its object up
        // afresh.
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        // For Session this gives "import QtQuick", "import Qemi.Core" and "QtObject { property
        // QtObject it: Session }" on three lines; the import text brings its own line break.
        engine.loadData(QStringLiteral("import QtQuick\n%1QtObject { property QtObject it: %2 }")
                            .arg(imports, name)
                            .toUtf8());
        // A failed import leaves no root object, and first() needs a list that is not empty.
        QCOMPARE(engine.rootObjects().size(), 1);
        // Compares addresses, so a second object of the same class fails.
        QCOMPARE(engine.rootObjects().first()->property("it").value<QObject*>(), instance);
    }
};

QEMI_TEST_MAIN(TestQmlSingletons)
#include "test_qml_singletons.moc"
