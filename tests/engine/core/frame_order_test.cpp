// The frame's order, as the engine's one table writes it and as a frame runs it: a change to
// either fails here.
#include "engine/core/frame_order.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class LoggingSystem : public EngineSystem {
 public:
  void ReadDeviceEvents() override { Log().push_back("device events"); }
  void ApplyInput() override { Log().push_back("input"); }
  void InterfaceInput() override { Log().push_back("interface input"); }
  void RemoveCameraEffects() override { Log().push_back("camera effects removed"); }
  void PhysicsStep(float) override { Log().push_back("simulation"); }
  void UpdateSound() override { Log().push_back("sound"); }
  void UpdateServices() override { Log().push_back("services"); }
  void CameraEffects() override { Log().push_back("camera effects"); }
  void FillInterfaceDrawLists() override { Log().push_back("interface draw lists"); }
  void Draw() override { Log().push_back("draw"); }
  void SceneUnloaded() override { Log().push_back("scene unloaded"); }
};

class Moments : public Component {
 public:
  void Start() override { Log().push_back(Name() + ".Start"); }
  void FixedUpdate() override { Log().push_back(Name() + ".FixedUpdate"); }
  void Update() override { Log().push_back(Name() + ".Update"); }
  virtual std::string Name() const { return "plain"; }
};
class EarlyMoments : public Moments {
  std::string Name() const override { return "early"; }
};
class LateMoments : public Moments {
  std::string Name() const override { return "late"; }
};

TEST(FrameOrder, TheTableNamesEachStepOfTheFrameInOrder) {
  std::vector<std::string> frame, physicsStep;
  for (const FrameStepName& s : kFrameOrder) frame.push_back(s.name);
  for (const PhysicsStepPartName& s : kPhysicsStepOrder) physicsStep.push_back(s.name);
  EXPECT_EQ(frame, (std::vector<std::string>{
                       "device events", "input", "interface input", "camera effects removed",
                       "starts", "physics steps", "updates", "sequences", "sound", "services",
                       "repeating calls", "delayed destruction", "queued destruction",
                       "camera effects", "interface draw lists", "draw", "scene load"}));
  EXPECT_EQ(physicsStep, (std::vector<std::string>{"fixed updates", "simulation",
                                                   "physics sequences", "starts"}));
}

class Sequencer : public Component {
 public:
  Coroutine AfterAFrame() {
    co_await NextFrame();
    Log().push_back("sequence");
  }
};

// Components go by their type's execution order, then by creation, in Start, FixedUpdate and
// Update alike; systems' steps and the engine's own fall between them as the table says.
TEST(FrameOrder, AFrameRunsTheTablesStepsAndComponentsByExecutionOrder) {
  static const std::string early = "EarlyMoments", late = "LateMoments";
  Component::RegisterTypeInfo(std::type_index(typeid(EarlyMoments)), &early, -10);
  Component::RegisterTypeInfo(std::type_index(typeid(LateMoments)), &late, 10);
  TestWorld world(Engine::kFixedStep);  // one physics step a frame
  LoggingSystem system;
  world.engine().AddSystem(&system);
  GameObject* o = GameObject::Create("Moments");
  o->AddComponent<LateMoments>();
  o->AddComponent<Moments>();
  o->AddComponent<EarlyMoments>();
  auto* sequencer = o->AddComponent<Sequencer>();
  Log().clear();
  world.Frames(1);  // the first frame has no time, so no physics step
  EXPECT_EQ(Log(), (std::vector<std::string>{"device events", "input", "interface input",
                                             "camera effects removed", "early.Start", "plain.Start",
                                             "late.Start", "early.Update", "plain.Update",
                                             "late.Update", "sound", "services", "camera effects",
                                             "interface draw lists", "draw"}));

  sequencer->StartCoroutine(sequencer->AfterAFrame());
  sequencer->InvokeRepeating([] { Log().push_back("repeating call"); }, 0.0f, 0.0f);
  Log().clear();
  world.Frames(1);
  EXPECT_EQ(Log(),
            (std::vector<std::string>{
                "device events", "input", "interface input", "camera effects removed",
                "early.FixedUpdate", "plain.FixedUpdate", "late.FixedUpdate", "simulation",
                "early.Update", "plain.Update", "late.Update", "sequence", "sound", "services",
                "repeating call", "camera effects", "interface draw lists", "draw"}));
  world.engine().RemoveSystem(&system);
}

// A component made later in the run, of an earlier type, updates before those already running.
TEST(FrameOrder, AComponentStartedLaterTakesItsPlaceByExecutionOrder) {
  static const std::string early = "EarlyMoments";
  Component::RegisterTypeInfo(std::type_index(typeid(EarlyMoments)), &early, -10);
  TestWorld world;
  GameObject::Create("First")->AddComponent<Moments>();
  world.Frames(1);
  GameObject::Create("Second")->AddComponent<EarlyMoments>();
  Log().clear();
  world.Frames(1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"early.Start", "early.Update", "plain.Update"}));
}

class FixedOnly : public Component {
 public:
  void FixedUpdate() override { Log().push_back("fixed"); }
};
class FrameOnly : public Component {
 public:
  void Update() override { Log().push_back("frame"); }
};
class Still : public Component {};

// In its first physics step, makes an object with a component of its own and is destroyed.
class Spawner : public Component {
 public:
  void FixedUpdate() override {
    GameObject::Create("Spawned")->AddComponent<FrameOnly>();
    Destroy(gameObject());
  }
};

// In one physics step a component leaves the walks, another one joins them and a third one is
// destroyed: the walks close the gap before the destruction, and the destroyed one must still
// leave them (it stayed in them, freed, and the next walk called it).
TEST(FrameOrder, AComponentDestroyedAfterTheWalksClosedAGapIsNoLongerCalled) {
  TestWorld world(Engine::kFixedStep);
  GameObject::Create("Still")->AddComponent<Still>();
  GameObject::Create("Spawner")->AddComponent<Spawner>();
  // The first frame has no time; in the second one's step the still one leaves the walks (its
  // type has neither moment), the spawned one joins them and the spawner goes.
  world.Frames(2);
  EXPECT_EQ(GameObject::Find("Spawner"), nullptr);
  Log().clear();
  world.Frames(2);
  EXPECT_EQ(Log(), (std::vector<std::string>{"frame", "frame"}));
}

// Components without a moment of their own leave the walks; the others keep their moments and
// their order, through a disable and enable and with components started later.
TEST(FrameOrder, ComponentsKeepTheMomentsTheirTypeHas) {
  TestWorld world(Engine::kFixedStep);
  GameObject* o = GameObject::Create("Moments");
  o->AddComponent<Still>();
  o->AddComponent<FixedOnly>();
  o->AddComponent<Still>();
  auto* frame = o->AddComponent<FrameOnly>();
  world.Frames(2);
  frame->SetEnabled(false);
  world.Frames(1);
  frame->SetEnabled(true);
  o->AddComponent<Still>();
  o->AddComponent<Moments>();
  Log().clear();
  world.Frames(2);
  EXPECT_EQ(Log(), (std::vector<std::string>{"plain.Start", "fixed", "plain.FixedUpdate", "frame",
                                             "plain.Update", "fixed", "plain.FixedUpdate", "frame",
                                             "plain.Update"}));
}

}  // namespace
}  // namespace engine::test
