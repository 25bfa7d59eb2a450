/*
 * Holds the list of toasts behind a list model and the helpers that fill it. Showing a toast
 * appends a row with a new id and its own timer; the timeout, a button press and clear() all end
 * in dismiss(), which removes the row and the timer. Closing, pressing and holding go by id,
 * because rows shift as other toasts close.
 */
#include "app/modules/widgets/toast_model.h"

#include "app/core/timing.h"
#include "app/platform/desktop_files.h"

#include <QFileInfo>
#include <QQmlEngine>

namespace qemi {

ToastModel& ToastModel::instance() {
    static ToastModel* model = new ToastModel;
    return *model;
}

ToastModel* ToastModel::create(QQmlEngine*, QJSEngine*) {
    // C++ callers share this object, so the QML engine must not own it and delete it with itself.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

int ToastModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_toasts.size());
}

QVariant ToastModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_toasts.size()) {
        return {};
    }
    const Toast& t = m_toasts.at(index.row());
    switch (role) {
    case KindRole:
        return int(t.kind);
    case TitleRole:
        return t.title;
    case IdRole:
        return t.id;
    case DetailRole:
        return t.detail;
    case ActionsRole: {
        // Views get a button's two texts but not its run function; they name the button to
        // trigger() by its index in this list.
        QVariantList actions;
        for (const Action& a : t.actions) {
            actions.append(QVariantMap{{QStringLiteral("label"), a.label},
                                       {QStringLiteral("accessibleName"), a.accessibleName}});
        }
        return actions;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastModel::roleNames() const {
    return {{KindRole, "kind"},
            {TitleRole, "title"},
            {IdRole, "toastId"},
            {DetailRole, "detail"},
            {ActionsRole, "actions"}};
}

void ToastModel::show(Kind kind, const QString& title) {
    show(kind, title, {}, {});
}

void ToastModel::show(Kind kind, const QString& title, const QString& detail,
                      QList<Action> actions) {
    const int id = m_nextId++;
    // release() gives up the timer's first owner, so the model becomes its parent and dismiss()
    // deletes it.
    AppTimer* timer = Timing::current().createTimer().release();
    timer->setParent(this);
    // The id is captured, not the row: when the toast in row 0 closes, the one in row 1 moves up,
    // and its id still finds it.
    connect(timer, &AppTimer::timeout, this, [this, id]() { dismiss(id); });
    timer->start(kLifetimeMs, false);
    beginInsertRows({}, int(m_toasts.size()), int(m_toasts.size()));
    m_toasts.append(Toast{id, kind, title, detail, std::move(actions), timer});
    endInsertRows();
}

// Gives -1 for a toast that has already closed; callers then return, so a late press or timeout
// changes nothing.
int ToastModel::rowOf(int id) const {
    for (int row = 0; row < m_toasts.size(); ++row) {
        if (m_toasts.at(row).id == id) {
            return row;
        }
    }
    return -1;
}

void ToastModel::dismiss(int id) {
    const int row = rowOf(id);
    if (row < 0) {
        return;
    }
    beginRemoveRows({}, row, row);
    Toast removed = m_toasts.takeAt(row);
    endRemoveRows();
    // The timer may be the sender of this call: let it go after the call returns.
    removed.timer->stop();
    removed.timer->deleteLater();
}

void ToastModel::trigger(int id, int index) {
    const int row = rowOf(id);
    if (row < 0 || index < 0 || index >= m_toasts.at(row).actions.size()) {
        return;
    }
    // The toast goes first: the action may show another toast.
    const std::function<void()> run = m_toasts.at(row).actions.at(index).run;
    dismiss(id);
    if (run) {
        run();
    }
}

void ToastModel::hold(int id, bool held) {
    const int row = rowOf(id);
    if (row < 0) {
        return;
    }
    AppTimer* timer = m_toasts.at(row).timer;
    if (held) {
        timer->stop();
    } else {
        // Starts the full 8000 ms again: a toast held after 5 s closes 8 s after it is let go, not
        // 3 s.
        timer->start(kLifetimeMs, false);
    }
}

QString ToastModel::titleAt(int row) const {
    return row >= 0 && row < m_toasts.size() ? m_toasts.at(row).title : QString();
}

void ToastModel::clear() {
    // Each pass removes the toast whose id it just read, so the list shrinks until the loop ends.
    while (!m_toasts.isEmpty()) {
        dismiss(m_toasts.first().id);
    }
}

void showNotification(ToastModel::Kind kind, const QString& text) {
    ToastModel::instance().show(kind, text);
}

void showSavedFile(const QString& title, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // The file may have been moved or deleted since: the student hears so instead of nothing.
    auto present = [path, name]() {
        if (QFileInfo(path).isFile()) {
            return true;
        }
        showNotification(ToastModel::Error, name + QStringLiteral(" is no longer in its folder."));
        return false;
    };
    // The actions can run after this function has returned, so they capture what they use by
    // value.
    QList<ToastModel::Action> actions{
        {QStringLiteral("Open"), QStringLiteral("Open ") + name,
         [path, name, present]() {
             // For a missing file present() shows its own message and stops the test here, so the
             // second message does not follow.
             if (present() && !DesktopFiles::open(path)) {
                 showNotification(ToastModel::Error,
                                  QStringLiteral("No program could open ") + name + '.');
             }
         }},
        {QStringLiteral("Show in folder"), QStringLiteral("Show ") + name + " in folder",
         [path, present]() {
             if (present()) {
                 DesktopFiles::showInFolder(path);
             }
         }},
    };
    ToastModel::instance().show(ToastModel::Success, title, name, std::move(actions));
}

} // namespace qemi
