/*
 * Holds the screen's size and keep-awake wish in the current run state, so each engine starts
 * again from the defaults.
 */
#include "engine/core/screen.h"

#include "engine/core/run_state.h"

namespace engine {
namespace {
struct ScreenState {
  int width = 540;
  int height = 960;
  bool keepAwake = false;
};
ScreenState& State() { return RunState<ScreenState>(); }
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
// Each side is checked alone: (0, 800) keeps the width and sets the height.
void Screen::SetSize(int width, int height) {
  if (width > 0) State().width = width;
  if (height > 0) State().height = height;
}
bool Screen::keepAwake() { return State().keepAwake; }
void Screen::SetKeepAwake(bool on) { State().keepAwake = on; }

}  // namespace engine
