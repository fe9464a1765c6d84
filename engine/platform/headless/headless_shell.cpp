/*
 * Provides a shell without a window: its one effect is to set the screen size on construction, and
 * its null surface means there is nothing to draw into.
 */
#include "engine/core/screen.h"
#include "engine/platform/platform_shell.h"

namespace engine {
namespace {
class HeadlessShell final : public PlatformShell {
 public:
  HeadlessShell(int width, int height) { Screen::SetSize(width, height); }
  RenderSurface* surface() override { return nullptr; }
  const char* backendName() const override { return "headless"; }
};
}  // namespace

std::unique_ptr<PlatformShell> CreateHeadlessShell(int width, int height) {
  return std::make_unique<HeadlessShell>(width, height);
}

}  // namespace engine
