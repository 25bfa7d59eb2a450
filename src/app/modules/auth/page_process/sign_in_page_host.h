#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QUrl>
#include <qqmlintegration.h>

namespace qemi {

class PageProcess;

// The portal's sign-in page in a process of its own, shown where this item lies in the window:
// the page's window sits inside ours, follows the item as it moves and shows only while the item
// shows. The web engine then never runs in the program's process, so none of what a sign-in
// made it load stays with the program. The process starts when the item is complete with an
// address, and ends with the item.
//
// Where the windowing system cannot hold another process's window (ownProcess false), the item
// does nothing and the page runs inside the program's window.
class SignInPageHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(bool ownProcess READ ownProcess CONSTANT)
    // The page's window is in place (it shows once the page has loaded).
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool pageLoaded READ pageLoaded NOTIFY stateChanged)
    // The page's process, while it runs (0 otherwise).
    Q_PROPERTY(qint64 processId READ processId NOTIFY stateChanged)
public:
    explicit SignInPageHost(QQuickItem* parent = nullptr);
    ~SignInPageHost() override;

    // Whether the sign-in page runs in a process of its own here.
    static bool usesOwnProcess();

    QUrl address() const { return m_address; }
    void setAddress(const QUrl& address);
    bool ownProcess() const { return usesOwnProcess(); }
    bool ready() const { return m_ready; }
    bool pageLoaded() const { return m_loaded; }
    qint64 processId() const;

signals:
    void addressChanged();
    void stateChanged();
    // The page cannot show: its process could not start or ended, or its web view failed.
    void platformError(const QString& code, const QString& message);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startIfPossible();
    void watchWindow(QQuickWindow* window);
    void place();
    void end();

    QUrl m_address;
    QPointer<PageProcess> m_process;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QRect m_placed;
    int m_shown = -1; // unknown until first sent
    bool m_started = false;
    bool m_ready = false;
    bool m_loaded = false;
    bool m_failed = false;
};

} // namespace qemi
