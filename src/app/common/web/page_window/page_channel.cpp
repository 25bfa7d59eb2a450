#include "app/common/web/page_window/page_channel.h"

#include "app/platform/embedded_window.h"
#include "app/platform/platform_logging.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QWindow>
#include <cerrno>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qemi {
namespace {

// The system's reads and writes of a file descriptor.
long long readFd(int fd, char* buffer, unsigned size) {
#ifdef Q_OS_WIN
    return ::_read(fd, buffer, size);
#else
    return ::read(fd, buffer, size);
#endif
}

long long writeFd(int fd, const char* data, unsigned size) {
#ifdef Q_OS_WIN
    return ::_write(fd, data, size);
#else
    return ::write(fd, data, size);
#endif
}

} // namespace

PageChannel::PageChannel(int inputFd, int outputFd, QObject* parent)
    : QObject(parent), m_outputFd(outputFd),
      m_input(new QSocketNotifier(inputFd, QSocketNotifier::Read, this)) {
    connect(m_input, &QSocketNotifier::activated, this, &PageChannel::readInput);
}

void PageChannel::attach(QWindow* window, QWindow* container) {
    m_window = window;
    m_container = container;
    emit attached();
    window->installEventFilter(this);
    updateWindow();
    write(PageProcessMessage::ready());
}

void PageChannel::pageLoaded() {
    if (m_loaded || m_failed) {
        return;
    }
    m_loaded = true;
    write(PageProcessMessage::loaded());
    updateWindow();
}

void PageChannel::pageFailed(const QString& code, const QString& message) {
    if (m_failed) {
        return;
    }
    m_failed = true;
    write(PageProcessMessage::error(code, message));
    updateWindow();
}

void PageChannel::consoleMessage(const QString& message) {
    write(PageProcessMessage::console(message.left(PageProcessMessage::kMaxLine / 8)));
}

void PageChannel::loadFailed(int errorCode, const QString& errorText) {
    write(PageProcessMessage::loadFailed(errorCode, errorText.left(1024)));
}

void PageChannel::action(const QString& name) {
    write(PageProcessMessage::action(name));
}

void PageChannel::handOverLink(const QString& link) {
    write(PageProcessMessage::link(link));
}

bool PageChannel::eventFilter(QObject* watched, QEvent* event) {
    // A click into the page gives it the keyboard, as a click into any window does.
    if (watched == m_window && event->type() == QEvent::MouseButtonPress) {
        EmbeddedWindow::takeKeyboard(m_window);
    }
    return QObject::eventFilter(watched, event);
}

void PageChannel::readInput() {
    char buffer[4096];
    const long long got = readFd(int(m_input->socket()), buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (got <= 0) {
        // The program closed its side: the page is no longer wanted.
        m_input->setEnabled(false);
        m_visible = false;
        updateWindow();
        emit inputEnded();
        return;
    }
    m_pending.append(buffer, qsizetype(got));
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const std::optional<PageProcessMessage> message =
            PageProcessMessage::read(QByteArrayView(m_pending).first(end + 1));
        m_pending.remove(0, end + 1);
        if (message) {
            apply(*message);
        }
    }
    if (m_pending.size() > PageProcessMessage::kMaxLine) {
        m_pending.clear();
    }
}

void PageChannel::apply(const PageProcessMessage& message) {
    switch (message.kind) {
    case PageProcessMessage::Kind::Geometry:
        m_geometry = message.geometry;
        break;
    case PageProcessMessage::Kind::Visible:
        m_visible = message.visible;
        break;
    case PageProcessMessage::Kind::Setup:
        for (auto it = message.values.begin(); it != message.values.end(); ++it) {
            m_setup.insert(it.key(), it.value());
        }
        emit setupChanged();
        return;
    default:
        return; // the page's own messages
    }
    updateWindow();
}

void PageChannel::write(const PageProcessMessage& message) {
    const QByteArray line = message.line();
    qsizetype done = 0;
    while (done < line.size()) {
        const long long n =
            writeFd(m_outputFd, line.constData() + done, unsigned(line.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            qCWarning(lcPageProcess) << "the program's window no longer reads its page";
            return;
        }
        done += n;
    }
}

void PageChannel::updateWindow() {
    if (!m_window) {
        return;
    }
    if (m_geometry.isValid() && m_window->geometry() != m_geometry) {
        m_window->setGeometry(m_geometry);
    }
    const bool show = m_visible && m_loaded && !m_failed && m_geometry.isValid();
    if (show != m_window->isVisible()) {
        m_window->setVisible(show);
    }
}

} // namespace qemi
