#pragma once
// A world in which the whole game runs headless: every module of the program started on a test
// engine (virtual clock, temporary data folder), with helpers for scene files, templates, input
// and what the services record.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/engine_module.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/run_options.h"
#include "tests/support/test_world.h"

namespace game::test {

class GameWorld {
 public:
  /// `options`: what the command line would ask of the modules (a recording, a replay); the world
  /// makes them headless with a data folder of its own.
  explicit GameWorld(double frameSeconds = 1.0 / 60.0, engine::RunOptions options = {});
  ~GameWorld();

  engine::Engine& engine() { return world_.engine(); }
  engine::test::TestWorld& world() { return world_; }
  const std::string& dataDir() const { return dataDir_; }

  /// Loads scene text into the running engine (not a reloadable scene).
  std::vector<engine::GameObject*> Load(const std::string& sceneJson);
  /// Writes scene text to a file in the temp folder and returns its path.
  std::string WriteScene(const std::string& name, const std::string& sceneJson);
  /// Makes the given scene files the build list and loads the first one.
  void LoadBuildList(const std::vector<std::string>& paths);
  /// Adds a template "tpl:NAME" made from template text ({"object": {...}}).
  void PutTemplate(const std::string& name, const std::string& templateJson);
  /// Adds a sprite "sprite:NAME" made by code.
  void PutSprite(const std::string& name);

  void Frames(int n) { world_.Frames(n); }
  void RunFor(double seconds) { world_.RunFor(seconds); }

  /// A primary (or secondary) press and release at a window point, seen in the next frame.
  void Tap(engine::Vec2 windowPoint, int button = 0);
  void PressAndHold(engine::Vec2 windowPoint);
  void Release(engine::Vec2 windowPoint);

  /// The first active object with this name, else the first inactive one (fails the test when
  /// there is none).
  engine::GameObject* Find(const std::string& name);
  template <class T>
  T* FindComponent(const std::string& objectName) {
    engine::GameObject* o = Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
  }
  /// The analytics events delivered to the file sink so far (after a flush), in order.
  std::vector<nlohmann::json> DeliveredEvents() const;

 private:
  engine::test::TestWorld world_;
  std::vector<std::unique_ptr<engine::EngineModule>> modules_;
  std::string dataDir_;
};

/// A point of the window that no interface element covers (the top left corner).
inline const engine::Vec2 kOffInterface{4.0f, 4.0f};

}  // namespace game::test
