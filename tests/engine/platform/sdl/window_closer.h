#pragma once
// Closing another program's window from outside, as a window manager does. X11 stays in the .cpp
// (its macros would clash with the tests' headers).
#include <string>

namespace engine::test {

/// Waits up to `seconds` for a top-level window of process `pid` on $DISPLAY, lets it run a
/// moment, then sends it the close request that a window's close button sends. False with
/// `error` when the display cannot be opened or no window of that process appeared.
bool CloseWindowOf(int pid, double seconds, std::string& error);

}  // namespace engine::test
