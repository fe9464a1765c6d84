// The engine's systems see a frame in one fixed order of phases, and the components' moments
// fall between the phases where the frame puts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine::test {
namespace {

// Both recorders write into this one list, which is what puts the phases and the component moments
// into a single sequence.
std::vector<std::string> seen;

// Stands in for the real systems: each phase only notes its name, so the order seen is the
// engine's own.
class PhaseRecorder : public EngineSystem {
 public:
  void ReadDeviceEvents() override { seen.push_back("device events"); }
  void ApplyInput() override { seen.push_back("input"); }
  void InterfaceInput() override { seen.push_back("interface input"); }
  void RemoveCameraEffects() override { seen.push_back("camera effects removed"); }
  void PhysicsStep(float) override { seen.push_back("physics step"); }
  void UpdateSound() override { seen.push_back("sound"); }
  void UpdateServices() override { seen.push_back("services"); }
  void CameraEffects() override { seen.push_back("camera effects"); }
  void FillInterfaceDrawLists() override { seen.push_back("interface draw lists"); }
  void Draw() override { seen.push_back("draw"); }
};

// Notes the moments of a component among the phases. Start belongs to the first frame and must not
// turn up again in the second.
class MomentRecorder : public Component {
 public:
  void Start() override { seen.push_back("Start"); }
  void FixedUpdate() override { seen.push_back("FixedUpdate"); }
  void Update() override { seen.push_back("Update"); }
};

TEST(FramePhases, AFrameRunsThePhasesInTheirOrderAroundTheMoments) {
  seen.clear();
  // The clock moves by 0.02 s, which gives the second frame exactly one physics step.
  Engine engine(std::make_unique<VirtualClock>(0.02));
  PhaseRecorder systems;
  engine.AddSystem(&systems);
  engine.CreateObject("o")->AddComponent<MomentRecorder>();
  engine.Frame();  // the first frame has no time, so no physics step
  // Drops the first frame, with its Start and without a physics step, so that what remains is an
  // ordinary frame.
  seen.clear();
  engine.Frame();
  const std::vector<std::string> expected = {"device events",
                                             "input",
                                             "interface input",
                                             "camera effects removed",
                                             "FixedUpdate",
                                             "physics step",
                                             "Update",
                                             "sound",
                                             "services",
                                             "camera effects",
                                             "interface draw lists",
                                             "draw"};
  // The lists are compared whole, so a phase that is missing, repeated or out of place fails
  // alike.
  EXPECT_EQ(seen, expected);
  // The recorder was declared after the engine and is destroyed before it, so it has to be taken
  // out while it still exists.
  engine.RemoveSystem(&systems);
}

}  // namespace
}  // namespace engine::test
