#pragma once

#include <QAbstractListModel>
#include <QList>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

class AppTimer;

// The toasts on screen, newest last. Each closes by itself after 8 seconds.
class ToastModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(Toasts)
    QML_SINGLETON
public:
    enum Kind { Error, Success, Info };
    Q_ENUM(Kind)
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, IdRole };

    static constexpr int kLifetimeMs = 8000;

    static ToastModel& instance();
    static ToastModel* create(QQmlEngine*, QJSEngine*);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void show(qemi::ToastModel::Kind kind, const QString& title);
    Q_INVOKABLE void dismiss(int id);
    Q_INVOKABLE QString titleAt(int row) const;
    void clear();

private:
    struct Toast {
        int id;
        Kind kind;
        QString title;
        AppTimer* timer; // child of the model
    };
    // Singletons are reached through instance() (and by views through create()).
    ToastModel() = default;
    QList<Toast> m_toasts;
    int m_nextId = 1;
};

// Shows a toast whose title is text, in the style of its kind.
void showNotification(ToastModel::Kind kind, const QString& text);

} // namespace qemi
