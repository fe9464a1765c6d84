#pragma once
#include "engine/core/run_options.h"

namespace engine {

class Engine;

/// A module of the engine or of the game, as the program sees it: it registers its component
/// types, then joins a running engine (adding its systems) and leaves it at the end.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual const char* name() const = 0;
  /// Declares the module's component types in the registry (once per process).
  virtual void RegisterTypes() {}
  /// Joins `engine` before the first scene loads; false (after saying why) stops the program
  /// with exit status 1.
  virtual bool Start(Engine& /*engine*/, const RunOptions& /*options*/) { return true; }
  /// Leaves the engine after the last frame (after the application-quit moment).
  virtual void Stop(Engine& /*engine*/) {}
};

}  // namespace engine
