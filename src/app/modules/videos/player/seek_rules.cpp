/*
 * Computes jump targets from positions clamped first, so NaN and infinity reach neither the
 * arithmetic nor the int conversion.
 */
#include "app/modules/videos/player/seek_rules.h"

#include <algorithm>
#include <cmath>

namespace qemi {

double SeekRules::clampSeconds(double seconds) {
    if (std::isnan(seconds) || seconds <= 0) {
        return 0.0;
    }
    return std::min(seconds, maxSeconds);
}

int SeekRules::wholeSeconds(double seconds) {
    return static_cast<int>(clampSeconds(seconds));
}

double SeekRules::rewindTarget(double p) {
    p = clampSeconds(p);
    // 10.9 truncates to 10 and goes to 0; 11.0 gives 1.
    return std::trunc(p) > jumpSeconds ? p - jumpSeconds : 0.0;
}

double SeekRules::forwardTarget(double p) {
    return clampSeconds(clampSeconds(p) + jumpSeconds);
}

} // namespace qemi
