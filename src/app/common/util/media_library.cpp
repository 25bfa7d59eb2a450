#include "app/common/util/media_library.h"

#include <QLoggingCategory>
#include <clocale>
#include <mpv/client.h>
#include <stdexcept>

namespace qemi {

Q_LOGGING_CATEGORY(lcMedia, "qemi.media")

void MediaLibrary::ensureInitialized() {
    // libmpv reads numbers with the C locale.
    std::setlocale(LC_NUMERIC, "C");
    const unsigned long version = mpv_client_api_version();
    if ((version >> 16) != MPV_CLIENT_API_VERSION >> 16) {
        throw std::runtime_error("libmpv has an incompatible client API version");
    }
    mpv_handle* probe = mpv_create();
    if (!probe) {
        qCCritical(lcMedia) << "libmpv could not create a player. Install libmpv (Debian: "
                               "libmpv2) and start the program again.";
        throw std::runtime_error("libmpv could not be initialised");
    }
    mpv_destroy(probe);
}

} // namespace qemi
