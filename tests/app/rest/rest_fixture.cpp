/*
 * Sets up application-wide state for tests that talk to a local portal, and puts it back
 * afterwards. Construction resets the state, installs the manual clock and redirects the
 * machine-id lookup to a temporary file. A test then calls start() to bring the portal up, and
 * waitFor() turns an asynchronous reply into a plain value.
 */
#include "rest_fixture.h"

#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "app/common/util/device_info.h"
#include "app/modules/widgets/toast_model.h"
#include "test_environment.h"

#include <QFile>
#include <QTest>
#include <optional>

namespace qemi::test {

RestFixture::RestFixture()
    : toastTester(&ToastModel::instance(), QAbstractItemModelTester::FailureReportingMode::QtTest) {
    resetAppState();
    Timing::install(&timing);
    writeMachineId("device-1\n");
    DeviceInfo::setMachineIdPath(machineIdPath());
}

RestFixture::~RestFixture() {
    // A destructor body runs before the members are destroyed, so the path is dropped while the
    // temporary folder still exists.
    DeviceInfo::setMachineIdPath(QString());
    resetAppState();
}

bool RestFixture::start(const QString& certificate) {
    if (!certificate.isEmpty()) {
        // The name picks a pair of files: "server" gives server.pem and server.key in the
        // certificate folder.
        const QString certs = LocalPortal::defaultCertDir() + QLatin1Char('/') + certificate;
        if (!portal.setTlsFiles(certs + QStringLiteral(".pem"), certs + QStringLiteral(".key"))) {
            return false;
        }
    }
    if (!portal.listen()) {
        return false;
    }
    // Set only after listen() succeeds, so a failed start leaves the portal setting untouched.
    AppSettings::instance().setPortalUrl(portal.baseUrl().toString());
    return true;
}

QString RestFixture::signIn() {
    const QString token = portal.issueToken();
    Storage::saveValue(token);
    return token;
}

void RestFixture::writeMachineId(const QByteArray& contents) {
    QFile file(machineIdPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(contents);
    }
}

QString RestFixture::machineIdPath() const {
    return dir.filePath(QStringLiteral("machine-id"));
}

QString RestFixture::address(const QString& path) const {
    return portal.baseUrl().toString() + path;
}

QString RestFixture::makeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
    return path;
}

ApiResult waitFor(DioReply* reply, int timeoutMs) {
    std::optional<ApiResult> got;
    QObject context;
    reply->then(&context, [&got](const ApiResult& result) { got = result; });
    // Returns as soon as the callback fills got; false means timeoutMs ran out first.
    if (!QTest::qWaitFor([&got]() { return got.has_value(); }, timeoutMs)) {
        ApiResult never;
        never.statusCode = -1;
        never.errorText = QStringLiteral("the reply never finished");
        return never;
    }
    return *got;
}

} // namespace qemi::test
