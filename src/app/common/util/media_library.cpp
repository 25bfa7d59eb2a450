/*
 * Loads libmpv at run time on a background thread and hands out a table of its functions.
 * startLoading() starts the work once, and the table or an error text passes through one promise
 * to a shared future that the other methods read. ensureInitialized() and api() block until it is
 * there and throw when the library cannot be used. whenChecked() waits on a thread of its own but
 * does not start the load, so its callback comes only once one of the other methods has been
 * called.
 */
#include "app/common/util/media_library.h"
#include "app/common/util/util_logging.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <QPointer>
#include <atomic>
#include <clocale>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qemi {

namespace {

// When error is set, pointers in api may be null and must not be called.
struct Loaded {
    MpvApi api;
    QString error; // empty when the library can be used
};

Loaded load() {
    Loaded loaded;
    // Kept loaded for the program's life: players may exist until the very end.
    static QLibrary library(QStringLiteral("mpv"), 2);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        loaded.error = QStringLiteral("libmpv could not be loaded: %1").arg(library.errorString());
        return loaded;
    }
    bool complete = true;
    // The pointer type comes from the member, so the compiler cannot notice a name that belongs to
    // another function: member and name must be kept in step. A missing function only clears the
    // flag, which is tested once after the whole list.
    const auto resolve = [&complete](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        complete = complete && function != nullptr;
    };
    resolve(loaded.api.client_api_version, "mpv_client_api_version");
    resolve(loaded.api.command, "mpv_command");
    resolve(loaded.api.command_async, "mpv_command_async");
    resolve(loaded.api.create, "mpv_create");
    resolve(loaded.api.create_client, "mpv_create_client");
    resolve(loaded.api.destroy, "mpv_destroy");
    resolve(loaded.api.error_string, "mpv_error_string");
    resolve(loaded.api.initialize, "mpv_initialize");
    resolve(loaded.api.observe_property, "mpv_observe_property");
    resolve(loaded.api.render_context_create, "mpv_render_context_create");
    resolve(loaded.api.render_context_free, "mpv_render_context_free");
    resolve(loaded.api.render_context_render, "mpv_render_context_render");
    resolve(loaded.api.render_context_set_update_callback,
            "mpv_render_context_set_update_callback");
    resolve(loaded.api.render_context_update, "mpv_render_context_update");
    resolve(loaded.api.request_log_messages, "mpv_request_log_messages");
    resolve(loaded.api.set_option_string, "mpv_set_option_string");
    resolve(loaded.api.set_property_async, "mpv_set_property_async");
    resolve(loaded.api.set_wakeup_callback, "mpv_set_wakeup_callback");
    resolve(loaded.api.terminate_destroy, "mpv_terminate_destroy");
    resolve(loaded.api.wait_event, "mpv_wait_event");
    if (!complete) {
        loaded.error = QStringLiteral("libmpv lacks calls this program needs");
        return loaded;
    }
    // The upper 16 bits are the major version. With headers of major version 2, a library
    // reporting 0x20003 gives 2 and is accepted, while 0x10065 gives 1 and is refused.
    if ((loaded.api.client_api_version() >> 16) != MPV_CLIENT_API_VERSION >> 16) {
        loaded.error = QStringLiteral("libmpv has an incompatible client API version");
        return loaded;
    }
    // Creating a player can fail even with all functions present, for example under a wrong
    // numeric locale; a trial handle shows that here and not at the first real player.
    mpv_handle* probe = loaded.api.create();
    if (!probe) {
        loaded.error = QStringLiteral("libmpv could not be initialised");
        return loaded;
    }
    loaded.api.destroy(probe);
    return loaded;
}

std::once_flag g_started;
// Fulfilled by the loading thread; exists from the start, so the check can be awaited before
// anybody asked for the load.
std::promise<Loaded> g_result;
// Must stay below g_result: it is initialised from it, and variables in one file are initialised
// in the order of their definition.
const std::shared_future<Loaded> g_loading = g_result.get_future().share();

const Loaded& waitForLoad() {
    MediaLibrary::startLoading();
    return g_loading.get();
}

} // namespace

void MediaLibrary::startLoading() {
    std::call_once(g_started, [] {
        // libmpv reads numbers with the C locale; set here, on the program's own thread, before
        // any player exists.
        std::setlocale(LC_NUMERIC, "C");
        // Started after setlocale() because load() creates a trial player, which needs that
        // locale. A promise takes a value only once; call_once keeps a second thread from setting
        // it again.
        std::thread([] { g_result.set_value(load()); }).detach();
    });
}

void MediaLibrary::ensureInitialized() {
    const Loaded& loaded = waitForLoad();
    if (!loaded.error.isEmpty()) {
        qCCritical(lcMedia).noquote()
            << loaded.error + QStringLiteral(". Install libmpv (Debian: libmpv2) and start the "
                                             "program again.");
        throw std::runtime_error(loaded.error.toStdString());
    }
}

// The queued call runs checked in the context's thread, so that thread needs a running event loop.
// An empty error means the library can be used.
void MediaLibrary::whenChecked(QObject* context,
                               std::function<void(const QString& error)> checked) {
    std::thread([context = QPointer<QObject>(context), checked = std::move(checked)]() {
        const QString error = g_loading.get().error;
        if (context) {
            QMetaObject::invokeMethod(
                context.data(),
                [context, checked, error]() {
                    if (context) {
                        checked(error);
                    }
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

const MpvApi& MediaLibrary::api() {
    // Players call this for every command and frame: after the first check it is one load.
    static std::atomic<const MpvApi*> ready{nullptr};
    if (const MpvApi* api = ready.load(std::memory_order_acquire)) {
        return *api;
    }
    ensureInitialized();
    const MpvApi* api = &g_loading.get().api;
    // Pairs with the acquire above: a thread that sees the pointer also sees the filled table.
    // Threads that get here together store the same address. After a failed load nothing is
    // stored, so each call throws again.
    ready.store(api, std::memory_order_release);
    return *api;
}

} // namespace qemi
