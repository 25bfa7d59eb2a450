#pragma once

#include <QDateTime>

#include <functional>

// The portal's "now", replaceable by tests.
class PortalClock {
public:
    QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }
    void set(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    std::function<QDateTime()> m_now;
};
