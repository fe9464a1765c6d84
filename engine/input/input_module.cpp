/*
 * Builds the input system from the run options and hands it to the engine once any recording or
 * replay has opened; a failure prints to stderr and makes Start return false.
 */
#include "engine/input/input_module.h"

#include <cstdio>

#include "engine/core/run_options.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace engine {
namespace {
class InputModule : public EngineModule {
 public:
  const char* name() const override { return "input"; }
  bool Start(Engine& engine, const RunOptions& options) override {
    system_ = std::make_unique<InputSystem>();
    // Must precede Record, which reads this flag to decide whether to write the shortcuts line.
    Input::SetDeveloperShortcuts(options.dev);
    if (!options.record.empty() && !system_->Record(options.record)) {
      std::fprintf(stderr, "overheat: cannot write the recording %s\n", options.record.c_str());
      return false;
    }
    if (!options.replay.empty()) {
      std::string error;
      if (!system_->Replay(options.replay, error)) {
        std::fprintf(stderr, "overheat: %s\n", error.c_str());
        return false;
      }
    }
    engine.AddSystem(system_.get());
    return true;
  }
  void Stop(Engine& engine) override {
    // The engine was given a raw pointer, so it is removed before the object is destroyed.
    engine.RemoveSystem(system_.get());
    system_.reset();
  }

 private:
  std::unique_ptr<InputSystem> system_;
};
}  // namespace

std::unique_ptr<EngineModule> CreateInputModule() { return std::make_unique<InputModule>(); }

}  // namespace engine
