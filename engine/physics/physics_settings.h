#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/data/data_value.h"

namespace engine {

/// How the physics world is set up: gravity, layer names and which layers collide, the solver.
/// Defaults hold for every key that project data leaves out.
struct PhysicsSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  /// Names of layers 0-31 ("" where unnamed).
  std::array<std::string, 32> layerNames{"Default"};
  /// Bit j of row i: layers i and j collide (kept symmetric). Every pair collides by default.
  std::array<uint32_t, 32> collisionMatrix = AllCollide();
  /// Constraint solver passes per step.
  int solverIterations = 10;
  /// Simulation steps per physics step (1, 2, 4 or 8).
  int substeps = 1;
  /// Whether queries hit trigger volumes unless they say otherwise.
  bool queriesHitTriggers = true;

  bool Collide(int layerA, int layerB) const;
  void SetCollide(int layerA, int layerB, bool collide);
  /// The number of a named layer, or -1.
  int LayerNamed(const std::string& name) const;

  /// Reads the "physics" section of project data (an invalid view gives the defaults):
  ///   {"gravity": [x, y, z], "layers": {"Name": 9, ...},
  ///    "ignoreCollisions": [["Name" or number, "Name" or number], ...],
  ///    "solverIterations": 10, "substeps": 1, "queriesHitTriggers": true}
  /// False with `error` naming `file` and the key.
  static bool Read(const DataValue& section, const std::string& file, PhysicsSettings& out,
                   std::string& error);

 private:
  static std::array<uint32_t, 32> AllCollide() {
    std::array<uint32_t, 32> m{};
    m.fill(0xffffffffu);
    return m;
  }
};

}  // namespace engine
