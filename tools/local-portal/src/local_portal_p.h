#pragma once

#include "local_portal.h"
#include "portal_context.h"
#include "portal_http_server.h"

#include <QSslConfiguration>

#include <memory>
#include <optional>

class LocalPortalPrivate {
public:
    explicit LocalPortalPrivate(LocalPortal* owner);

    void handle(const HttpRequest& request, const ReplyChannel& reply);
    HttpResponse route(const HttpRequest& request);
    std::optional<Fault> takeFault(const QString& path);
    void answer(const HttpRequest& request, const ReplyChannel& reply,
                const std::optional<Fault>& fault);
    // Answers now, or after the fault's delay.
    void answerInTime(const HttpRequest& request, const ReplyChannel& reply,
                      const std::optional<Fault>& fault);
    void reseed();

    struct FaultEntry {
        QString path;
        Fault fault;
    };
    struct HeldAnswer {
        HttpRequest request;
        ReplyChannel reply;
        Fault fault;
    };
    // Answers the held requests whose path matches (all when empty), oldest first.
    void releaseHeld(const std::optional<QString>& path);

    LocalPortal* q;
    PortalContext ctx;
    std::unique_ptr<PortalHttpServer> server;
    std::optional<QSslConfiguration> tls;
    quint16 port = 0;
    QList<FaultEntry> faults;
    QList<RecordedRequest> recorded;
    QList<HeldAnswer> held;
    qint64 clockOffsetMs = 0; // moved by POST /__test/clock
};

// The /__test/ controls, on top of the portal's public interface.
HttpResponse handleTestControl(LocalPortal& portal, LocalPortalPrivate& d,
                               const HttpRequest& request);
