#pragma once

namespace qemi {

// Makes sure the video player library can be used. Throws std::runtime_error (after printing
// the library's explanation) when it cannot.
class MediaLibrary {
public:
    static void ensureInitialized();
};

} // namespace qemi
