// Prints the median time of 200 sequential GET /api/quiz calls through DioClient against the
// local portal over HTTPS, once over the shared connection pool and once with a new
// QNetworkAccessManager (so a new connection and TLS handshake) for every request, and the
// ratio: what connection reuse saves each 5-second poll.

#include "app/common/rest/dio_client.h"
#include "app/common/rest/endpoints.h"
#include "app/common/rest/network_access.h"
#include "app/common/storage/storage.h"
#include "app/common/util/app_settings.h"
#include "local_portal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace qemi;

namespace {

constexpr int kRequests = 200;
// Warm-up calls run with a null Series, so neither their times nor their failures reach the
// report.
constexpr int kWarmUp = 5;

// Keeps the bench's token in memory: the user's own token store stays untouched.
class MemoryTokenBackend final : public TokenBackend {
public:
    // Calls done before returning, with an empty optional until something is written or after an
    // erase.
    void read(ReadDone done) override { done({m_value, {}}); }
    void write(const QString& value, Done done) override {
        m_value = value;
        done(true);
    }
    void erase(Done done) override {
        m_value.reset();
        done(true);
    }
    QString name() const override { return QStringLiteral("memory"); }

private:
    std::optional<QString> m_value;
};

// Result of one run of requests. A request adds either a time to ms or one to failures, so the
// statistics describe successful calls only.
struct Series {
    QList<double> ms;
    int failures = 0;
    // Sorts a copy, so ms keeps its request order. An even count averages the two middle values:
    // 1, 2, 4, 9 gives (2 + 4) / 2 = 3. No samples give 0.
    double median() const {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        return n == 0 ? 0 : (n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
    }
    // Takes the sample at index p * size without interpolating: 200 samples at p = 0.9 give index
    // 180, the 181st smallest. The qMin keeps p = 1.0 on the last element, and an empty series
    // gives 0.
    double percentile(double p) const {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : sorted[qMin(sorted.size() - 1, qsizetype(p * sorted.size()))];
    }
};

// Runs count requests one after another on the event loop, then calls done.
void runSeries(const QString& address, bool freshManager, int count, Series* series,
               std::function<void()> done) {
    // The counter and the step function live on the heap because replies arrive after runSeries
    // has returned.
    auto remaining = std::make_shared<int>(count);
    auto next = std::make_shared<std::function<void()>>();
    *next = [=]() {
        if (*remaining == 0) {
            done();
            return;
        }
        --*remaining;
        QNetworkAccessManager* manager = freshManager ? new QNetworkAccessManager : nullptr;
        DioClient::Options options;
        options.manager = manager;
        auto timer = std::make_shared<QElapsedTimer>();
        // Started after the manager is constructed, so a fresh manager's own set-up is not in the
        // figure, while the connection it has to open is.
        timer->start();
        DioClient(options).get(address)->then(nullptr, [=](const ApiResult& result) {
            // Read before any bookkeeping, so only the request itself is timed.
            const double ms = timer->nsecsElapsed() / 1e6;
            if (series) {
                if (result.ok()) {
                    series->ms.append(ms);
                } else {
                    ++series->failures;
                }
            }
            if (manager) {
                // Deferred, since this callback may still be running inside a signal from a reply
                // the manager owns.
                manager->deleteLater();
            }
            // The next request starts from a new turn of the event loop, which lets this callback
            // unwind first and keeps 200 requests from nesting on the stack.
            QTimer::singleShot(0, *next);
        });
    };
    (*next)();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qemi.*.debug=false\nqemi.*.info=false"));
    // Must come before the token is saved below, so that the token goes to this backend.
    Storage::useBackend(std::make_unique<MemoryTokenBackend>());

    LocalPortal portal;
    const QString certs = LocalPortal::defaultCertDir();
    // The certificate is set before listening; if that fails, listen is not tried.
    if (!portal.setTlsFiles(certs + "/server.pem", certs + "/server.key") || !portal.listen()) {
        std::fprintf(stderr, "the local portal could not start over HTTPS\n");
        return 1;
    }
    // The portal's address is read after listen has succeeded, and the request address below is
    // built from this setting. The CA file is likewise set before the trust settings are applied.
    AppSettings::instance().setPortalUrl(portal.baseUrl().toString());
    AppSettings::instance().setCaFile(certs + "/ca.pem");
    NetworkAccess::applyTrustSettings();
    Storage::saveValue(portal.issueToken());
    const QString address = AppSettings::instance().portalAddress(QLatin1String(Endpoints::quiz));

    Series shared;
    Series fresh;
    // Captures main's locals by reference, which holds because main stays in app.exec() until this
    // report ends the loop.
    const auto report = [&]() {
        const double a = shared.median();
        const double b = fresh.median();
        std::printf("GET /api/quiz over HTTPS, %d sequential calls each (local portal, %s)\n",
                    kRequests, qPrintable(portal.baseUrl().toString()));
        std::printf(
            "  shared connection pool:        median %7.3f ms   p90 %7.3f ms   failures %d\n", a,
            shared.percentile(0.9), shared.failures);
        std::printf(
            "  new connection per request:    median %7.3f ms   p90 %7.3f ms   failures %d\n", b,
            fresh.percentile(0.9), fresh.failures);
        // With medians of 0.5 ms shared and 2 ms fresh this prints 4.00x. It prints 0.00x when no
        // shared call succeeded, avoiding a division by zero.
        std::printf("  ratio new/shared (median):     %.2fx\n", a > 0 ? b / a : 0.0);
        std::fflush(stdout);
        // One failed measured call is enough for exit code 2.
        app.exit(shared.failures + fresh.failures == 0 ? 0 : 2);
    };
    // Warm up both paths, then measure the pool, then a connection per request.
    runSeries(address, false, kWarmUp, nullptr, [&]() {
        // Each series starts in the callback of the one before, so the four never overlap and
        // cannot disturb each other's times.
        runSeries(address, true, kWarmUp, nullptr, [&]() {
            runSeries(address, false, kRequests, &shared,
                      [&]() { runSeries(address, true, kRequests, &fresh, report); });
        });
    });
    return app.exec();
}
