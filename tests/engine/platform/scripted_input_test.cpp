// Scripted input: a stand-in for the player's hands in headless runs.
#include "engine/platform/scripted_input.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_module.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// Loads small worlds whose ScriptedInput component carries event lines with frame numbers, steps
// the engine, and reads the outcome through the static Input queries and the captured log. The
// constructor registers the platform types before a world that names them is loaded, and clears
// the log so that counts start at zero. The input system joins the engine for the length of one
// test.
class ScriptedInputTest : public ::testing::Test {
 protected:
  ScriptedInputTest() {
    CreatePlatformModule()->RegisterTypes();
    Debug::ClearCaptured();
    world.engine().AddSystem(&input);
  }
  // `input` is declared after `world` and so is destroyed before it; the engine must let go of its
  // pointer here.
  ~ScriptedInputTest() override { world.engine().RemoveSystem(&input); }
  TestWorld world;
  InputSystem input;
};

TEST_F(ScriptedInputTest, HandsItsEventsToInputAtTheirFrames) {
  // The events stand out of order (5, 3, 4): the frame number decides when each one comes.
  world.Load(R"({"objects": [{"name": "Hands", "components": [{"type": "ScriptedInput", "events": [
      {"frame": 5, "event": "pointer-up 0 10 20"},
      {"frame": 3, "event": "pointer-down 0 10 20"},
      {"frame": 4, "event": "key-down L"}]}]}]})");
  world.Frames(2);
  EXPECT_FALSE(Input::GetMouseButton(0));
  world.Frames(1);  // frame 3
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
  world.Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::L));
  EXPECT_TRUE(Input::GetMouseButton(0));
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(GameObject::Find("Hands")->GetComponent<ScriptedInput>()->pending(), 0u);
}

TEST_F(ScriptedInputTest, ALineThatIsNoEventIsLoggedAndLeftOut) {
  world.Load(R"({"objects": [{"name": "Hands", "components": [{"type": "ScriptedInput", "events": [
      {"frame": 2, "event": "jump high"}, {"frame": 3, "event": "key-down L"}]}]}]})");
  EXPECT_EQ(Debug::CountCaptured("platform: ScriptedInput on \"Hands\": event 0 is not an input "
                                 "event: \"jump high\"; it is left out"),
            1);
  world.Frames(3);
  EXPECT_TRUE(Input::GetKeyDown(Key::L));
}

}  // namespace
}  // namespace engine::test
