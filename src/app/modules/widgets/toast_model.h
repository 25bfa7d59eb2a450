#pragma once

#include <QAbstractListModel>
#include <QList>
#include <functional>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

namespace qemi {

class AppTimer;

// The toasts on screen, newest last. Each closes by itself after 8 seconds; the time waits while
// the student points at a toast or moves the keyboard focus into it. A toast may carry a detail
// line (a file's name) and actions, its buttons: pressing one runs it and closes the toast.
class ToastModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(Toasts)
    QML_SINGLETON
public:
    enum Kind { Error, Success, Info };
    Q_ENUM(Kind)
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, IdRole, DetailRole, ActionsRole };

    // A button of a toast: its label, the name a screen reader gives it, and what it does.
    struct Action {
        QString label;
        QString accessibleName;
        std::function<void()> run;
    };

    static constexpr int kLifetimeMs = 8000;

    static ToastModel& instance();
    static ToastModel* create(QQmlEngine*, QJSEngine*);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void show(qemi::ToastModel::Kind kind, const QString& title);
    // A toast with a detail line under its title and buttons (in this order).
    void show(Kind kind, const QString& title, const QString& detail, QList<Action> actions);
    Q_INVOKABLE void dismiss(int id);
    // The toast's button at index: runs its action, then closes the toast.
    Q_INVOKABLE void trigger(int id, int index);
    // Held (pointed at, or holding the keyboard focus), a toast stays; let go, it closes after
    // its full lifetime again.
    Q_INVOKABLE void hold(int id, bool held);
    Q_INVOKABLE QString titleAt(int row) const;
    void clear();

private:
    struct Toast {
        int id;
        Kind kind;
        QString title;
        QString detail;
        QList<Action> actions;
        AppTimer* timer; // child of the model
    };
    int rowOf(int id) const;
    // Singletons are reached through instance() (and by views through create()).
    ToastModel() = default;
    QList<Toast> m_toasts;
    int m_nextId = 1;
};

// Shows a toast whose title is text, in the style of its kind.
void showNotification(ToastModel::Kind kind, const QString& text);

// The success toast of a file saved at path: the title, the file's name under it, and the
// buttons "Open" (the system's default program for it) and "Show in folder" (the file manager,
// the file selected where it can).
void showSavedFile(const QString& title, const QString& path);

} // namespace qemi
