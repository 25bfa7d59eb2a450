#pragma once

#include "app/common/rest/api_result.h"
#include "app/common/rest/dio_reply.h"
#include "app/core/manual_timing.h"
#include "local_portal.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

namespace qemi::test {

// A local portal that the program's settings point at, a machine-id file holding "device-1",
// and a ManualTiming in force, so the delayed reactions to the portal's answers run only when a
// test advances the clock; the model tester watches the toasts. Resets the application state
// when made and when destroyed.
class RestFixture {
public:
    RestFixture();
    ~RestFixture();

    // Starts the portal (HTTPS with the named certificate from the test certificates when given:
    // "server" or "selfsigned") and points the portal setting at it.
    bool start(const QString& certificate = {});
    // Issues a session token and stores it as the sign-in link would.
    QString signIn();
    void writeMachineId(const QByteArray& contents);
    QString machineIdPath() const;
    // The portal's address followed by path.
    QString address(const QString& path) const;
    // A file in the fixture's folder.
    QString makeFile(const QString& name, const QByteArray& bytes) const;

    LocalPortal portal;
    ManualTiming timing;
    QTemporaryDir dir;
    QAbstractItemModelTester toastTester;
};

// Waits on the event loop for the reply's result. A reply that never finishes gives a result
// with statusCode -1, which no check expects.
ApiResult waitFor(DioReply* reply, int timeoutMs = 20000);

} // namespace qemi::test
