#pragma once

namespace qemi {

// Where the 10-second rewind and forward buttons jump from a position report p (seconds).
struct SeekRules {
    static constexpr double jumpSeconds = 10.0;

    // p - 10 when p in whole seconds is more than 10, else 0: 00:07 -> 0, 00:10 -> 0,
    // 00:11.5 -> 00:01.5 (the fraction is kept).
    static double rewindTarget(double p);
    // p + 10; the player stops at the end by itself.
    static double forwardTarget(double p);
};

} // namespace qemi
