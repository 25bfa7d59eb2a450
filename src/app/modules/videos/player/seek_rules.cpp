#include "app/modules/videos/player/seek_rules.h"

#include <cmath>

namespace qemi {

double SeekRules::rewindTarget(double p) {
    return std::trunc(p) > jumpSeconds ? p - jumpSeconds : 0.0;
}

double SeekRules::forwardTarget(double p) {
    return p + jumpSeconds;
}

} // namespace qemi
