/*
 * Gives the core tests two component types that append "label.Moment" to one shared log, so call
 * order can be compared across objects. RegisterProbes must run before a scene names either type.
 */
#pragma once
// A component that records the moments it sees, for the core tests.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace engine::test {

// The static local in an inline function is a single log for the whole program, whichever source
// file calls it.
inline std::vector<std::string>& MomentLog() {
  static std::vector<std::string> log;
  return log;
}

class Probe : public Component {
 public:
  static void Describe(TypeBuilder<Probe>& t) { t.Field("label", &Probe::label); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override {
    ++updates;
    // Later updates are only counted, so a test may step many frames without filling the log.
    if (updates == 1) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

  std::string label = "probe";
  int updates = 0;
  int fixedUpdates = 0;

 private:
  void Note(const char* moment) { MomentLog().push_back(label + "." + moment); }
};

/// Same as Probe but registered with an earlier execution order.
class EarlyProbe : public Probe {
 public:
  static void Describe(TypeBuilder<EarlyProbe>& t) { t.Field("label", &EarlyProbe::label); }
};

inline void RegisterProbes() {
  Registry::Get().Register<Probe>("Probe", 0);
  // The lower number starts earlier, ahead of Probe's 0.
  Registry::Get().Register<EarlyProbe>("EarlyProbe", -100);
}

}  // namespace engine::test
