/*
 * Gives a test process surroundings of its own: a temporary home, application singletons put back
 * to a start state, and lookups in a window's visual tree. isolateUserFolders() has to run first,
 * as the test main does ahead of QGuiApplication, because it sets g_home and the environment that
 * later path lookups depend on. The remaining helpers can be called in between tests in whatever
 * order they need.
 */
#include "test_environment.h"

#include "app/common/session/session.h"
#include "app/common/storage/storage.h"
#include "app/core/navigator.h"
#include "app/core/registry.h"
#include "app/core/timing.h"
#include "app/modules/widgets/toast_model.h"

#include <QCoreApplication>
#ifdef QEMI_SANITIZE
#include <dlfcn.h>
#endif
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace qemi::test {
namespace {
// Null until isolateUserFolders() has run; until then userFolder() answers with an empty string.
QTemporaryDir* g_home = nullptr;
}

void isolateUserFolders() {
    g_home = new QTemporaryDir;
    const QString home = g_home->path();
    // Creates each folder before its variable names it. An empty sub stands for the temporary
    // folder itself, so HOME is the root and the XDG folders lie beneath it.
    const auto set = [&](const char* name, const QString& sub) {
        const QString path = home + sub;
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    };
    set("HOME", QString());
    set("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    set("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    set("XDG_CACHE_HOME", QStringLiteral("/.cache"));
    set("XDG_RUNTIME_DIR", QStringLiteral("/runtime"));
    // The XDG rules want the runtime folder open to its owner alone (mode 0700), and Qt checks for
    // that.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void keepGraphicsDriverLoaded() {
#ifdef QEMI_SANITIZE
    // The driver the GL loader picks under Xvfb; the same path it opens, so this handle and the
    // loader's are one object, which RTLD_NODELETE keeps mapped.
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri",
                            "/usr/lib64/dri", "/usr/lib/dri"}) {
        for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"}) {
            const QByteArray path = QByteArray(dir) + '/' + driver;
            if (QFile::exists(QString::fromLocal8Bit(path))) {
                dlopen(path.constData(), RTLD_NOW | RTLD_NODELETE);
            }
        }
    }
#endif
}

QString userFolder() {
    return g_home ? g_home->path() : QString();
}

void resetAppState() {
    // The student of the previous test is gone: everything that listens to the session clears.
    Session::instance().end();
    Navigator::instance().reset();
    Registry::instance().clear();
    ToastModel::instance().clear();
    Storage::init();
    Storage::clearStorage();
    Timing::install(nullptr);
    // processEvents() does not deliver the deletions asked for with deleteLater(), so they are
    // sent explicitly; the events left over are handled after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

quint16 closedPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        qFatal("no port on 127.0.0.1: %s", qPrintable(server.errorString()));
    }
    // Read before close(), after which the server no longer reports a port.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

namespace {
// A match does not end the descent: items of the same name nested in it are found too, parents
// ahead of their children. isVisible() is the effective state, so an item under a hidden parent
// counts as hidden.
void collect(QQuickItem* item, const QString& name, bool onlyVisible, QList<QQuickItem*>& found) {
    if (item->objectName() == name && (!onlyVisible || item->isVisible())) {
        found << item;
    }
    for (QQuickItem* child : item->childItems()) {
        collect(child, name, onlyVisible, found);
    }
}
} // namespace

QList<QQuickItem*> findItems(QQuickWindow* window, const QString& objectName, bool onlyVisible) {
    QList<QQuickItem*> found;
    collect(window->contentItem(), objectName, onlyVisible, found);
    return found;
}

} // namespace qemi::test
