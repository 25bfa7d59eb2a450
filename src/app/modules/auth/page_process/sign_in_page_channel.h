#pragma once

#include "app/platform/page_process_messages.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWindow>
#include <qqmlintegration.h>

class QSocketNotifier;

namespace qemi {

// The sign-in page's own process, seen from its page: it tells the program's window that the
// page's window is in place, that the page has loaded or cannot show, and which sign-in link the
// page opened; and it places and shows the page's window as the program's window says. The
// window shows only once the page has loaded (until then the program's window shows its
// indicator there) and never after a failure. When the program closes its side (the page is no
// longer needed, or the program ended), inputEnded() is emitted.
class SignInPageChannel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sign-in page's process")
    // The program's window that holds the page's: windows the page opens stay above it.
    Q_PROPERTY(QWindow* container READ container NOTIFY attached)
public:
    // Reads the window's messages from inputFd and writes the page's to outputFd.
    explicit SignInPageChannel(int inputFd = 0, int outputFd = 1, QObject* parent = nullptr);

    // The page's window, placed inside the program's window container: announced as ready.
    void attach(QWindow* window, QWindow* container);
    QWindow* container() const { return m_container; }

    // The first page has loaded.
    Q_INVOKABLE void pageLoaded();
    // The page cannot show (its web view could not start, or its page process ended).
    Q_INVOKABLE void pageFailed(const QString& code, const QString& message);
    // A sign-in link that a page of the portal's own origin opened.
    void handOverLink(const QString& link);

signals:
    void inputEnded();
    void attached();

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
    QRect m_geometry;
    bool m_visible = false;
    bool m_loaded = false;
    bool m_failed = false;
};

} // namespace qemi
