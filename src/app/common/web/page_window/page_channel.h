#pragma once

#include "app/platform/page_process_messages.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <QWindow>
#include <qqmlintegration.h>

class QSocketNotifier;

namespace qemi {

// A web page's own process, seen from its page: it tells the program's window that the page's
// window is in place, that the page has loaded or cannot show, and what the page did (a sign-in
// link it opened, a console message, a load that failed, one of its own controls pressed); it
// places and shows the page's window, and holds what the page is to show (setup), as the
// program's window says. The window shows only once the page has loaded (until then the
// program's window shows its indicator there) and never after a failure. When the program
// closes its side (the page is no longer needed, or the program ended), inputEnded() is emitted.
class PageChannel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a page's own process")
    // The program's window that holds the page's: windows the page opens stay above it.
    Q_PROPERTY(QWindow* container READ container NOTIFY attached)
    // What the program's window says the page shows: texts by name ("address", ...; a flag is
    // "true" or "false", a number its digits). Empty until the first setup arrives.
    Q_PROPERTY(QVariantMap setup READ setup NOTIFY setupChanged)
public:
    // Reads the window's messages from inputFd and writes the page's to outputFd.
    explicit PageChannel(int inputFd = 0, int outputFd = 1, QObject* parent = nullptr);

    // The page's window, placed inside the program's window container: announced as ready.
    void attach(QWindow* window, QWindow* container);
    QWindow* container() const { return m_container; }
    QVariantMap setup() const { return m_setup; }

    // The first page has loaded (or shows the web engine's own page for a failed load).
    Q_INVOKABLE void pageLoaded();
    // The page cannot show (its web view could not start, or its page process ended).
    Q_INVOKABLE void pageFailed(const QString& code, const QString& message);
    // What the page did, for the program's window to act on.
    Q_INVOKABLE void consoleMessage(const QString& message);
    Q_INVOKABLE void loadFailed(int errorCode, const QString& errorText);
    Q_INVOKABLE void action(const QString& name);
    // A qemi: link that a page of the portal's own origin opened.
    void handOverLink(const QString& link);

signals:
    void inputEnded();
    void attached();
    void setupChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readInput();
    void apply(const PageProcessMessage& message);
    void write(const PageProcessMessage& message);
    void updateWindow();

    int m_outputFd;
    QSocketNotifier* m_input = nullptr;
    QByteArray m_pending;
    QPointer<QWindow> m_window;
    QPointer<QWindow> m_container;
    QVariantMap m_setup;
    QRect m_geometry;
    bool m_visible = false;
    bool m_loaded = false;
    bool m_failed = false;
};

} // namespace qemi
