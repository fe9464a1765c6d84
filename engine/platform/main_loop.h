#pragma once
#include <functional>

namespace engine {

/// Drives the program's frames: `frame` runs until it returns false, then `finish` ends the run
/// and gives the exit status. On a desktop this loops and returns that status. In a browser the
/// page's animation frames call `frame`: this returns at once (its value means nothing) and
/// `finish`'s status ends the program later; what the two functions hold must therefore not
/// live on the caller's stack. On a desktop the loop keeps to `framesPerSecond` (0: as fast as
/// it can; see FramePacer); a browser keeps to the display's own rate.
/// On a desktop a stop signal (SIGTERM, SIGHUP) ends the loop after the frame under way, and
/// `finish` runs as at a quit.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finish, int framesPerSecond = 0);

/// Called first thing in main: a stop signal (SIGTERM, SIGHUP) from then on asks the program to
/// end as a quit does, and a file grown past the system's size limit (SIGXFSZ) fails its write
/// instead of killing the program. Nothing in a browser.
void HandleProcessSignals();

}  // namespace engine
