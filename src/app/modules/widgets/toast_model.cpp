#include "app/modules/widgets/toast_model.h"

#include "app/core/timing.h"

#include <QQmlEngine>

namespace qemi {

ToastModel& ToastModel::instance() {
    static ToastModel* model = new ToastModel;
    return *model;
}

ToastModel* ToastModel::create(QQmlEngine*, QJSEngine*) {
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
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastModel::roleNames() const {
    return {{KindRole, "kind"}, {TitleRole, "title"}, {IdRole, "toastId"}};
}

void ToastModel::show(Kind kind, const QString& title) {
    const int id = m_nextId++;
    AppTimer* timer = Timing::current().createTimer().release();
    timer->setParent(this);
    connect(timer, &AppTimer::timeout, this, [this, id]() { dismiss(id); });
    timer->start(kLifetimeMs, false);
    beginInsertRows({}, int(m_toasts.size()), int(m_toasts.size()));
    m_toasts.append(Toast{id, kind, title, timer});
    endInsertRows();
}

void ToastModel::dismiss(int id) {
    for (int row = 0; row < m_toasts.size(); ++row) {
        if (m_toasts.at(row).id == id) {
            beginRemoveRows({}, row, row);
            Toast removed = m_toasts.takeAt(row);
            endRemoveRows();
            // The timer may be the sender of this call: let it go after the call returns.
            removed.timer->stop();
            removed.timer->deleteLater();
            return;
        }
    }
}

QString ToastModel::titleAt(int row) const {
    return row >= 0 && row < m_toasts.size() ? m_toasts.at(row).title : QString();
}

void ToastModel::clear() {
    while (!m_toasts.isEmpty()) {
        dismiss(m_toasts.first().id);
    }
}

void showNotification(ToastModel::Kind kind, const QString& text) {
    ToastModel::instance().show(kind, text);
}

} // namespace qemi
