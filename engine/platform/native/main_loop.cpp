#include "engine/platform/main_loop.h"

namespace engine {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

}  // namespace engine
