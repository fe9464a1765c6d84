#pragma once
// A small world for tests: a fresh engine on a virtual clock, the repository's assets folder,
// stored settings in a temporary folder, and helpers to load scenes from text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine::test {

class TestWorld {
 public:
  /// `frameSeconds`: real time per frame of the virtual clock.
  explicit TestWorld(double frameSeconds = 1.0 / 60.0);
  ~TestWorld();

  Engine& engine() { return *engine_; }
  VirtualClock& clock() { return *clock_; }
  /// Loads scene text (an {"objects": [...]} document); fails the test on a load error.
  std::vector<GameObject*> Load(const std::string& sceneJson);
  /// Loads scene text and returns the load error ("" when it loaded).
  std::string LoadError(const std::string& sceneJson);
  void Frames(int n) { engine_->RunFrames(n); }
  /// Runs frames until `seconds` of real time have passed.
  void RunFor(double seconds) { engine_->RunFor(seconds); }
  /// A temporary folder for this test, removed at the end.
  const std::string& tempDir() const { return tempDir_; }

 private:
  VirtualClock* clock_;
  std::unique_ptr<Engine> engine_;
  std::string tempDir_;
};

/// Puts run-time state into `component` as play would have left it (a scene file may not set
/// it): a test's way to start deep in a run. `json` is the value as data writes it.
void SetState(Component& component, const std::string& field, const std::string& json);

/// A path under the repository.
std::string SourcePath(const std::string& relative);
/// A fresh empty temporary folder.
std::string MakeTempDir(const std::string& hint);

}  // namespace engine::test
