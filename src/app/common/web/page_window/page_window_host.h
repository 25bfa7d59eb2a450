#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QUrl>
#include <QVariantMap>
#include <qqmlintegration.h>

namespace qemi {

class PageProcess;

// A web page in a process of its own, shown where this item lies in the window: the page's
// window (page, a window of the program's own QML) sits inside ours, follows the item as it
// moves and shows only while the item shows. The web engine then never runs in the program's
// process, so none of what a page made it load stays with the program. The process starts when
// the item is complete with a page and a setup that names an "address", and ends with the item.
// The setup (texts by name: the address, the watermark's texts...) goes to the page's window
// whenever it changes; what the page does comes back as signals.
//
// Where the windowing system cannot hold another process's window (ownProcess false), the item
// does nothing and the view shows the page inside the program's window.
class PageWindowHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The page's window: a qrc: address of the program's own QML.
    Q_PROPERTY(QUrl page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap setup READ setup WRITE setSetup NOTIFY setupChanged)
    Q_PROPERTY(bool ownProcess READ ownProcess CONSTANT)
    // The page's window is in place (it shows once the page has loaded).
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool pageLoaded READ pageLoaded NOTIFY stateChanged)
    // The page's process, while it runs (0 otherwise).
    Q_PROPERTY(qint64 processId READ processId NOTIFY stateChanged)
public:
    explicit PageWindowHost(QQuickItem* parent = nullptr);
    ~PageWindowHost() override;

    // Whether web pages run in a process of their own here.
    static bool usesOwnProcess();

    QUrl page() const { return m_page; }
    void setPage(const QUrl& page);
    QVariantMap setup() const { return m_setup; }
    void setSetup(const QVariantMap& setup);
    bool ownProcess() const { return usesOwnProcess(); }
    bool ready() const { return m_ready; }
    bool pageLoaded() const { return m_loaded; }
    qint64 processId() const;

signals:
    void pageChanged();
    void setupChanged();
    void stateChanged();
    // The page cannot show: its process could not start or ended, or its web view failed.
    void platformError(const QString& code, const QString& message);
    // What the page did.
    void consoleMessage(const QString& message);
    void loadFailed(int errorCode, const QString& errorText);
    void action(const QString& name);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startIfPossible();
    void sendSetup();
    void watchWindow(QQuickWindow* window);
    void place();
    void end();

    QUrl m_page;
    QVariantMap m_setup;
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
