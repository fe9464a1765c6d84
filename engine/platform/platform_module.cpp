/*
 * Creates the program's shell at start, headless or for the device, and lends it to the engine as
 * a system while keeping ownership. Stop reverses Start: the shell is removed before it is
 * destroyed, so the engine is not left with a pointer to a freed object.
 */
#include "engine/platform/platform_module.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/platform/platform_shell.h"
#include "engine/platform/scripted_input.h"

namespace engine {
namespace {
class PlatformModule final : public EngineModule {
 public:
  const char* name() const override { return "platform"; }
  void RegisterTypes() override {
    Registry::Get().RegisterRecord<ScriptedInput::Entry>("ScriptedInputEntry");
    Registry::Get().Register<ScriptedInput>("ScriptedInput");
  }

  bool Start(Engine& engine, const RunOptions& options) override {
    if (options.headless) {
      shell_ = CreateHeadlessShell(options.width, options.height);
    } else {
      WindowOptions window;
      window.width = options.width;
      window.height = options.height;
      // The title, resizable, vsync and gles options keep their defaults.
      window.maxAspect = options.maxAspect;
      std::string error;
      shell_ = CreateDeviceShell(window, error);
      if (!shell_) {
        std::fprintf(stderr, "overheat: %s\n", error.c_str());
        return false;
      }
    }
    engine.AddSystem(shell_.get());
    return true;
  }

  void Stop(Engine& engine) override {
    // The shell is null after a failed device start or an earlier Stop, and there is nothing to
    // remove.
    if (!shell_) return;
    engine.RemoveSystem(shell_.get());
    shell_.reset();
  }

 private:
  std::unique_ptr<PlatformShell> shell_;
};
}  // namespace

std::unique_ptr<EngineModule> CreatePlatformModule() { return std::make_unique<PlatformModule>(); }

}  // namespace engine
