/*
 * Keeps the pixel size in the current run state, starting at 540 by 960; a width or height of zero
 * or less leaves that side unchanged.
 */
#include "engine/core/screen.h"

#include "engine/core/run_state.h"

namespace engine {
namespace {
struct ScreenSize {
  int width = 540;
  int height = 960;
};
ScreenSize& Size() { return RunState<ScreenSize>(); }
}  // namespace

int Screen::width() { return Size().width; }
int Screen::height() { return Size().height; }
void Screen::SetSize(int width, int height) {
  if (width > 0) Size().width = width;
  if (height > 0) Size().height = height;
}

}  // namespace engine
