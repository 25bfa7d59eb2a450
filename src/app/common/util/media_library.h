#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <mpv/client.h>
#include <mpv/render.h>

namespace qemi {

// The calls of libmpv that the players make, found in the library at run time. The program
// starts without it: libmpv and the two hundred libraries it pulls in cost more to load than the
// whole first frame, so a worker thread loads them once the first screen is drawn.
struct MpvApi {
    decltype(&::mpv_client_api_version) client_api_version = nullptr;
    decltype(&::mpv_command) command = nullptr;
    decltype(&::mpv_command_async) command_async = nullptr;
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_create_client) create_client = nullptr;
    decltype(&::mpv_destroy) destroy = nullptr;
    decltype(&::mpv_error_string) error_string = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_observe_property) observe_property = nullptr;
    decltype(&::mpv_render_context_create) render_context_create = nullptr;
    decltype(&::mpv_render_context_free) render_context_free = nullptr;
    decltype(&::mpv_render_context_render) render_context_render = nullptr;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback =
        nullptr;
    decltype(&::mpv_render_context_update) render_context_update = nullptr;
    decltype(&::mpv_request_log_messages) request_log_messages = nullptr;
    decltype(&::mpv_set_option_string) set_option_string = nullptr;
    decltype(&::mpv_set_property_async) set_property_async = nullptr;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback = nullptr;
    decltype(&::mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&::mpv_wait_event) wait_event = nullptr;
};

// Makes sure the video player library can be used: it loads, its client API is the one this
// program was built for, and it can create a player.
class MediaLibrary {
public:
    // Starts loading and checking the library on a worker thread; returns at once. Once only.
    static void startLoading();
    // Waits for the load and check (starting them if nobody did). Throws std::runtime_error, after
    // logging the library's explanation, when the library cannot be used.
    static void ensureInitialized();
    // Calls checked on context's thread once the load and check are over (it does not start them),
    // with an empty text or the reason the library cannot be used. Not called if context is gone
    // by then.
    static void whenChecked(QObject* context, std::function<void(const QString& error)> checked);
    // The calls (ensureInitialized() first).
    static const MpvApi& api();
};

inline const MpvApi& mpvApi() {
    return MediaLibrary::api();
}

} // namespace qemi
