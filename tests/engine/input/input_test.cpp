/*
 * Checks how queued events become the button, key and touch state of a frame, how events are
 * written as text, and how a recorded run is replayed. Events go in through Input::Queue and take
 * effect when the world runs a frame with an InputSystem added; the tests then read the state
 * through static Input calls. Record or Replay is called on the system before it is added to the
 * engine.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/input/input_system.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// One frame's events and the primary button's state expected after it. The down and up flags mark
// a change within that frame, while held tells whether the button is still pressed at its end.
struct FrameInput {
  std::vector<InputEvent> events;
  bool down, held, up;
};

class InputFrames : public ::testing::Test {
 protected:
  void SetUp() override { world.engine().AddSystem(&system); }
  TestWorld world;
  InputSystem system;
};

TEST_F(InputFrames, PrimaryButtonDownHeldAndUpOverFrames) {
  const Vec2 p{100, 200};
  // Each row is one frame and builds on the rows before it. The press of row 0 is held through
  // rows 0 to 2, and row 3 reports up with held already false.
  const FrameInput frames[] = {
      {{InputEvent::PointerDown(p)}, true, true, false},
      {{}, false, true, false},
      {{InputEvent::PointerMove({110, 210})}, false, true, false},
      {{InputEvent::PointerUp({110, 210})}, false, false, true},
      {{}, false, false, false},
      // A press and a release within one frame are both seen.
      {{InputEvent::PointerDown(p), InputEvent::PointerUp(p)}, true, false, true},
  };
  int i = 0;
  for (const FrameInput& f : frames) {
    // All events of a row are queued before its single frame runs, which is what puts the last
    // row's press and release into the same frame.
    for (const InputEvent& e : f.events) Input::Queue(e);
    world.Frames(1);
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down) << "frame " << i;
    EXPECT_EQ(Input::GetMouseButton(0), f.held) << "frame " << i;
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up) << "frame " << i;
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "frame " << i;
    ++i;
  }
  // The pointer had moved to (110, 210), and the last row has no move event, so a press or release
  // must itself set the position.
  EXPECT_EQ(Input::mousePosition(), p);
}

TEST_F(InputFrames, SecondaryButtonAndKeysAreSeparate) {
  Input::Queue(InputEvent::PointerDown({1, 1}, 1));
  Input::Queue(InputEvent::KeyDown(Key::L));
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(Key::L));
  world.Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::L)) << "key down lasts one frame";
  EXPECT_TRUE(Input::GetKey(Key::L));
}

TEST_F(InputFrames, TouchesStandInForThePrimaryButton) {
  Input::SetTouchSupported(true);
  Input::Queue(InputEvent::TouchDown(7, {50, 60}));
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vec2(50, 60));

  // The first finger gets no event in this frame, which is why its phase turns from Began to
  // Stationary.
  Input::Queue(InputEvent::TouchDown(8, {300, 300}));
  world.Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a second finger does not press again";
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // The finger that pressed lifts first. The button must follow whether a finger is left, not that
  // one finger.
  Input::Queue(InputEvent::TouchUp(7, {50, 60}));
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0)) << "held while a finger stays";
  Input::Queue(InputEvent::TouchUp(8, {300, 300}));
  world.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A lifted touch still counts in the frame of its lift, so the count is read one frame later.
  world.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, TheDeviceTellsItsTouchScreenAndATouchShowsOne) {
  // Switched off first, so that true can only come from the event.
  Input::SetTouchSupported(false);
  Input::Queue(InputEvent::TouchScreen(true));
  world.Frames(1);
  EXPECT_TRUE(Input::touchSupported());
  Input::Queue(InputEvent::TouchScreen(false));
  world.Frames(1);
  EXPECT_FALSE(Input::touchSupported());
  // The device has just reported no touch screen; the touch alone must turn the support on again.
  Input::Queue(InputEvent::TouchDown(0, {5, 5}));
  world.Frames(1);
  EXPECT_TRUE(Input::touchSupported());
}

TEST(InputEventText, RoundTripsAndRefusesBadLines) {
  const InputEvent events[] = {InputEvent::PointerDown({1.5f, 2}, 1), InputEvent::PointerUp({3, 4}),
                               InputEvent::PointerMove({5, 6}),       InputEvent::KeyDown(Key::L),
                               InputEvent::TouchMove(3, {7, 8}),      InputEvent::TouchScreen(true),
                               InputEvent::TouchScreen(false)};
  for (const InputEvent& e : events) {
    InputEvent back;
    ASSERT_TRUE(InputEvent::FromText(e.ToText(), back)) << e.ToText();
    EXPECT_EQ(back, e) << e.ToText();
  }
  // In order: an empty line, an unknown event, a missing coordinate, a key name that is not
  // accepted, a number too many, a button out of range, a missing value and a value other than 0
  // or 1.
  const char* bad[] = {"",
                       "jump 1 2",
                       "pointer-down 0 1",
                       "key-down Q",
                       "pointer-move 1 2 3",
                       "pointer-down 7 1 2",
                       "touch-screen",
                       "touch-screen 2"};
  InputEvent out;
  for (const char* b : bad) EXPECT_FALSE(InputEvent::FromText(b, out)) << b;
}

// The recording carries the device's touch screen too: the replay runs as on that device.
TEST(InputReplay, ARecordingPlaysBackTheSameFramesAndRejectsBadLines) {
  const std::string dir = MakeTempDir("replay");
  const std::string file = dir + "/run.txt";
  std::vector<std::vector<bool>> seen[2];
  // Pass 0 records live events and pass 1 replays the file. World and system live inside the loop,
  // so the recording ones are destroyed before the file is read.
  for (int pass = 0; pass < 2; ++pass) {
    TestWorld world;
    InputSystem system;
    std::string error;
    if (pass == 0)
      ASSERT_TRUE(system.Record(file));
    else
      ASSERT_TRUE(system.Replay(file, error)) << error;
    world.engine().AddSystem(&system);
    for (int f = 0; f < 6; ++f) {
      if (pass == 0 && f == 0) Input::Queue(InputEvent::TouchScreen(true));
      if (pass == 0 && f == 1) Input::Queue(InputEvent::PointerDown({10, 10}));
      if (pass == 0 && f == 4) Input::Queue(InputEvent::PointerUp({10, 10}));
      // In the recording the button is held until frame 4. If this live release were taken during
      // the replay, held would drop at frame 2 and the two lists would differ.
      if (pass == 1 && f == 2) Input::Queue(InputEvent::PointerUp({0, 0}));  // ignored
      world.Frames(1);
      seen[pass].push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                            Input::GetMouseButtonUp(0), Input::touchSupported()});
    }
  }
  EXPECT_EQ(seen[0], seen[1]);

  std::ofstream(dir + "/bad.txt") << "2 pointer-down 0 1 1\nthree pointer-up\n";
  InputSystem system;
  std::string error;
  EXPECT_FALSE(system.Replay(dir + "/bad.txt", error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(InputReplay, ARunWithTheDeveloperShortcutsReplaysWithThem) {
  const std::string dir = MakeTempDir("replay-dev");
  for (bool dev : {true, false}) {
    const std::string file = dir + (dev ? "/dev.txt" : "/player.txt");
    {
      // The inner scope ends the recording run before the replaying world is made.
      TestWorld world;
      Input::SetDeveloperShortcuts(dev);
      InputSystem system;
      ASSERT_TRUE(system.Record(file));
    }
    TestWorld world;
    // With the shortcuts off beforehand, a true value after Replay must come from the file. No
    // frame is run, so Replay itself has to apply it.
    ASSERT_FALSE(Input::developerShortcuts()) << "a new run starts without them";
    InputSystem system;
    std::string error;
    ASSERT_TRUE(system.Replay(file, error)) << error;
    EXPECT_EQ(Input::developerShortcuts(), dev);
  }
}

// A recording from anywhere is bounded: a long line is refused without being copied into the
// message, and a flood of fingers costs no more than the screen's fingers.
TEST(InputReplay, ALongLineIsRefusedInAShortMessage) {
  const std::string dir = MakeTempDir("replay-long-line");
  const std::string file = dir + "/long.txt";
  // The second line carries 1048576 letters, far over the limit of 256 bytes, yet the expected
  // message holds only its number and the limit.
  std::ofstream(file) << "1 pointer-down 0 1 1\n2 " << std::string(1 << 20, 'x') << "\n";
  InputSystem system;
  std::string error;
  EXPECT_FALSE(system.Replay(file, error));
  EXPECT_EQ(error, file + ": line 2: longer than 256 bytes, not a recorded event");
  // Opening the file again replaces its content. The line holds a raw escape character, which the
  // message must show as the four visible characters \x1b instead of passing it on.
  std::ofstream(file) << "1 touch-down 0 1 1\n2 pointer\x1b[2Jdown\n";
  EXPECT_FALSE(system.Replay(file, error));
  EXPECT_EQ(error, file + ": line 2: not a recorded event: \"2 pointer\\x1b[2Jdown\"");
}

TEST(InputReplay, AFloodOfFingersKeepsTheFingersOfAScreen) {
  const std::string dir = MakeTempDir("replay-fingers");
  const std::string file = dir + "/fingers.txt";
  {
    std::ofstream out(file);
    // Every finger goes down and up within frame 1, so 100000 touches compete for that frame and
    // 20 are kept.
    for (int finger = 0; finger < 100000; ++finger)
      out << "1 touch-down " << finger << " 1 1\n1 touch-up " << finger << " 1 1\n";
    out << "2 touch-down 7 5 5\n";
  }
  TestWorld world;
  InputSystem system;
  std::string error;
  ASSERT_TRUE(system.Replay(file, error)) << error;
  world.engine().AddSystem(&system);
  world.Frames(1);
  EXPECT_EQ(Input::touchCount(), 20);
  world.Frames(1);
  EXPECT_EQ(Input::touchCount(), 1) << "the lifted ones are gone, a new finger is seen";
  world.engine().RemoveSystem(&system);
}

}  // namespace
}  // namespace engine::test
