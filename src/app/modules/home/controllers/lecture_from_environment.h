#pragma once

namespace qemi {

class HomeController;

// Development and benchmark option: QEMI_PLAY_LECTURE holds a lecture row as JSON; once the
// profile has loaded, the video screen opens and plays it, and "lecture-playing" is printed on
// standard output when playback has started. Nothing happens when the variable is not set.
void playLectureFromEnvironment(HomeController* home);

} // namespace qemi
