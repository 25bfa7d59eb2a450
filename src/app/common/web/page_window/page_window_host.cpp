#include "app/common/web/page_window/page_window_host.h"

#include "app/common/web/page_window/page_window_process.h"
#include "app/common/web/qemi_scheme_handler.h"
#include "app/platform/embedded_window.h"
#include "app/platform/freed_memory.h"
#include "app/platform/page_process.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>

namespace qemi {
namespace {

// After a page has closed, the screen that follows has settled by then.
constexpr int kSettledMs = 5000;

} // namespace

PageWindowHost::PageWindowHost(QQuickItem* parent) : QQuickItem(parent) {}

PageWindowHost::~PageWindowHost() {
    end();
}

bool PageWindowHost::usesOwnProcess() {
    return EmbeddedWindow::supported() && !PageProcess::program().isEmpty();
}

void PageWindowHost::setPage(const QUrl& page) {
    if (page == m_page) {
        return;
    }
    m_page = page;
    emit pageChanged();
    startIfPossible();
}

void PageWindowHost::setSetup(const QVariantMap& setup) {
    if (setup == m_setup) {
        return;
    }
    m_setup = setup;
    emit setupChanged();
    sendSetup();
    startIfPossible();
}

qint64 PageWindowHost::processId() const {
    return m_process ? m_process->processId() : 0;
}

void PageWindowHost::componentComplete() {
    QQuickItem::componentComplete();
    watchWindow(window());
    startIfPossible();
}

void PageWindowHost::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        watchWindow(value.window);
        startIfPossible();
    } else if (change == ItemVisibleHasChanged) {
        place();
    }
}

void PageWindowHost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    place();
}

bool PageWindowHost::eventFilter(QObject* watched, QEvent* event) {
    // A click on the program's own part of the window takes the keyboard back from the page.
    if (watched == m_window && event->type() == QEvent::MouseButtonPress && m_ready) {
        m_window->requestActivate();
    }
    return QQuickItem::eventFilter(watched, event);
}

void PageWindowHost::watchWindow(QQuickWindow* window) {
    if (window == m_window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_frames);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        // The item moves with the pages around it (a page sliding in, the window resized): each
        // frame drawn says where it is now. A window at rest draws none, and costs nothing.
        m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, &PageWindowHost::place);
    }
}

void PageWindowHost::startIfPossible() {
    if (m_started || !usesOwnProcess() || !isComponentComplete() || !m_window || m_page.isEmpty() ||
        m_setup.value(QStringLiteral("address")).toString().isEmpty()) {
        return;
    }
    m_started = true;
    // The process may outlive this item for the moment it takes to end; it goes with the
    // program at the latest.
    m_process = new PageProcess(QCoreApplication::instance());
    connect(m_process, &PageProcess::ready, this, [this] {
        m_ready = true;
        emit stateChanged();
    });
    connect(m_process, &PageProcess::loaded, this, [this] {
        m_loaded = true;
        emit stateChanged();
    });
    connect(m_process, &PageProcess::linkOpened, this,
            [](const QString& link) { QemiSchemeHandler::instance().takeFromPageProcess(link); });
    connect(m_process, &PageProcess::consoleMessage, this, &PageWindowHost::consoleMessage);
    connect(m_process, &PageProcess::loadFailed, this, &PageWindowHost::loadFailed);
    connect(m_process, &PageProcess::action, this, &PageWindowHost::action);
    connect(m_process, &PageProcess::failed, this,
            [this](const QString& code, const QString& message) {
                m_failed = true;
                // Nothing more to show: the process goes (the indicator stays in its place).
                end();
                emit stateChanged();
                emit platformError(code, message);
            });
    m_process->start(PageWindowProcess::arguments(m_page, EmbeddedWindow::idOf(m_window)));
    sendSetup();
    place();
}

void PageWindowHost::sendSetup() {
    if (!m_process) {
        return;
    }
    QMap<QString, QString> values;
    for (auto it = m_setup.begin(); it != m_setup.end(); ++it) {
        values.insert(it.key(), it.value().toString());
    }
    m_process->send(PageProcessMessage::setup(values));
}

void PageWindowHost::place() {
    if (!m_process) {
        return;
    }
    const QRect placed = mapRectToScene(boundingRect()).toAlignedRect();
    const bool shown =
        isVisible() && !m_failed && m_window && m_window->isVisible() && !placed.isEmpty();
    if (placed != m_placed) {
        m_placed = placed;
        m_process->send(PageProcessMessage::place(placed));
    }
    if (int(shown) != m_shown) {
        m_shown = int(shown);
        m_process->send(PageProcessMessage::show(shown));
    }
}

void PageWindowHost::end() {
    if (!m_process) {
        return;
    }
    // Hidden at once, then asked to end.
    m_process->send(PageProcessMessage::show(false));
    m_process->disconnect(this);
    m_process->stop();
    m_process = nullptr;
    m_ready = false;
    // A quiet moment: what the program loaded meanwhile (a player's libraries, say) need not stay.
    returnFreedMemorySoon(kSettledMs);
}

} // namespace qemi
