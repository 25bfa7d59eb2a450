#pragma once

namespace qemi {

// Where the 10-second rewind and forward buttons jump from a position report p (seconds).
struct SeekRules {
    static constexpr double jumpSeconds = 10.0;
    // The longest position or duration the program works with (about 31 years); anything past
    // it is taken as this, so that converting a position to whole seconds is always defined.
    static constexpr double maxSeconds = 1e9;

    // seconds within [0, maxSeconds]: an infinite or huge position (from the player, or a
    // saved one) becomes maxSeconds, a negative one or NaN becomes 0.
    static double clampSeconds(double seconds);
    // clampSeconds in whole seconds.
    static int wholeSeconds(double seconds);

    // p - 10 when p in whole seconds is more than 10, else 0: 00:07 -> 0, 00:10 -> 0,
    // 00:11.5 -> 00:01.5 (the fraction is kept).
    static double rewindTarget(double p);
    // p + 10 (at most maxSeconds); the player stops at the end by itself.
    static double forwardTarget(double p);
};

} // namespace qemi
