// The SDL shell turns device events into input and the application's moments. Needs a display
// (xvfb-run -a); each test skips, saying so, where none can be opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_shell.h"
#include "engine/render/render_surface.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// Pushes hand-made events into SDL's queue, runs a frame, and checks what reached Input, Screen,
// the render surface, the engine's quit request and a component that records each pause call in
// order. The fixture creates the world, then the shell with its window, and adds the shell to the
// engine ahead of the input system. Tests push first and step afterwards, since the effects are
// looked for once a frame has run. The window is 200 by 400, which the expected positions are
// worked out from.
class PauseProbe : public Component {
 public:
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  std::vector<bool> seen;
};

class SdlShell : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions window;
    window.width = 200;
    window.height = 400;
    window.vsync = false;
    std::string error;
    world_ = std::make_unique<TestWorld>();  // the window sets the screen of this run
    shell_ = CreateSdlShell(window, error);
    // The skip returns from SetUp at this point, so probe_ stays null; the test body does not run,
    // but TearDown still does.
    if (!shell_) GTEST_SKIP() << "no display for an SDL window: " << error;
    world_->engine().AddSystem(shell_.get());
    world_->engine().AddSystem(&input_);
    probe_ = world_->engine().CreateObject("probe")->AddComponent<PauseProbe>();
    world_->Frames(1);
  }
  void TearDown() override {
    // The engine was given plain pointers, so both systems are taken out while the world and the
    // shell still exist.
    if (world_) {
      world_->engine().RemoveSystem(&input_);
      world_->engine().RemoveSystem(shell_.get());
    }
    world_.reset();
    shell_.reset();
    // Input's state is static and outlives the fixture. The right button pressed in
    // MouseButtonsAndKeysReachInput, for one, is not released there and would otherwise still be
    // down in the next test.
    Input::Reset();
  }

  // SDL copies the event, so a local one will do. It returns 1 when the event was queued, 0 when a
  // filter dropped it and a negative number on an error. A failed assertion leaves only this
  // helper, not the test that called it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Positions are in window pixels. Fields not set here stay zero, the window id among them.
  static void PushMouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse's pixels.
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  static void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Push(e);
  }
  static void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    Push(e);
  }

  std::unique_ptr<PlatformShell> shell_;
  std::unique_ptr<TestWorld> world_;
  InputSystem input_;
  PauseProbe* probe_ = nullptr;
};

TEST_F(SdlShell, OpensAWindowWithAContextAndSetsTheScreen) {
  EXPECT_STREQ(shell_->backendName(), "sdl");
  ASSERT_NE(shell_->surface(), nullptr);
  EXPECT_EQ(RenderSurface::current(), shell_->surface());
  EXPECT_EQ(Screen::width(), 200);
  EXPECT_EQ(Screen::height(), 400);
  EXPECT_EQ(shell_->surface()->drawableWidth(), 200);
  EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(SdlShell, MouseButtonsAndKeysReachInput) {
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
  // SDL numbers the left button 1 and the right one 3; the game counts them as 0 and 1, so the
  // shell has to translate.
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
  PushKey(SDL_KEYDOWN, SDLK_l);
  PushKey(SDL_KEYDOWN, SDLK_F5);  // not a key of the game
  world_->Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
  EXPECT_TRUE(Input::GetKeyDown(Key::L));
  // Four events went in, and F5 is dropped: two buttons and one key remain.
  EXPECT_EQ(Input::eventsThisFrame().size(), 3u);

  PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41);
  PushKey(SDL_KEYUP, SDLK_l);
  world_->Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKey(Key::L));
}

TEST_F(SdlShell, FingersBecomeTouchesInWindowPixelsWithSmallIds) {
  // SDL's finger ids can be any number. The game sees small ones handed out in order of landing:
  // 9001 becomes 0 and 77 becomes 1. The position is 0.5 * 200 = 100 across and 0.25 * 400 = 100
  // down.
  PushFinger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 77, 0.1f, 0.1f);
  world_->Frames(1);
  EXPECT_TRUE(Input::touchSupported());
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 100));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the first finger presses the primary button

  PushFinger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
  // The lifted finger gets a frame of its own, so that id 0 is free before the next finger lands.
  world_->Frames(1);
  PushFinger(SDL_FINGERDOWN, 5, 0.9f, 0.9f);  // takes the free id
  world_->Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  bool sawZero = false;
  // The order of the touches is left open, so the new finger is looked up by its id: 0.9 * 200 =
  // 180 and 0.9 * 400 = 360. Finger 77 is still down, which makes the count two.
  for (const Touch& t : Input::touches())
    if (t.fingerId == 0) sawZero = t.position == Vec2(180, 360);
  EXPECT_TRUE(sawZero);
}

TEST_F(SdlShell, MinimisingAndTheBackgroundPauseTheApplication) {
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  world_->Frames(1);
  // Both events came within one frame, yet the component hears both changes, not just the final
  // state.
  EXPECT_EQ(probe_->seen, (std::vector<bool>{true, false}));

  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  Push(e);
  e.type = SDL_APP_DIDENTERBACKGROUND;  // the same pause, told twice
  Push(e);
  e.type = SDL_APP_DIDENTERFOREGROUND;
  Push(e);
  world_->Frames(1);
  EXPECT_EQ(probe_->seen, (std::vector<bool>{true, false, true, false}));

  // Sent to the background, then minimised and restored: still in the background, still paused.
  e.type = SDL_APP_DIDENTERBACKGROUND;
  Push(e);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  world_->Frames(1);
  // Being minimised and being in the background are separate reasons to pause. The restore ends
  // only the first, so no `false` follows until the application is in the foreground again.
  EXPECT_EQ(probe_->seen, (std::vector<bool>{true, false, true, false, true}));
  e.type = SDL_APP_DIDENTERFOREGROUND;
  Push(e);
  world_->Frames(1);
  EXPECT_EQ(probe_->seen, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(SdlShell, ClosingTheWindowAsksTheEngineToQuit) {
  EXPECT_FALSE(world_->engine().quitRequested());
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  world_->Frames(1);
  EXPECT_TRUE(world_->engine().quitRequested());
  EXPECT_EQ(world_->engine().exitCode(), 0);
}

TEST_F(SdlShell, AResizedWindowResizesTheScreen) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 300, 500);
  // The window system may apply a new size some time after the call, so frames are run until it
  // arrives, for at most 50 waits of 10 ms. If it never does, the checks below fail instead of the
  // test hanging.
  for (int i = 0; i < 50 && Screen::width() != 300; ++i) {
    SDL_Delay(10);
    world_->Frames(1);
  }
  EXPECT_EQ(Screen::width(), 300);
  EXPECT_EQ(Screen::height(), 500);
  EXPECT_EQ(shell_->surface()->drawableHeight(), 500);
}

// A desktop window wider than the widest phone shape shows the game centred at 3:4 with bars
// beside it: the game's screen is that part, and the pointer is measured from its corner.
TEST_F(SdlShell, AWideWindowShowsTheGameCentredAndMeasuresThePointerInIt) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 800, 400);
  // At 3:4 a height of 400 gives a width of 400 * 3 / 4 = 300. The remaining 500 pixels are split
  // into two bars of 250, which is where the viewport starts.
  for (int i = 0; i < 50 && Screen::width() != 300; ++i) {
    SDL_Delay(10);
    world_->Frames(1);
  }
  ASSERT_EQ(Screen::width(), 300);
  EXPECT_EQ(Screen::height(), 400);
  EXPECT_EQ(shell_->surface()->viewport(), (ViewportRect{250, 0, 300, 400}));
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 260, 40);
  PushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  world_->Frames(1);
  // The mouse was at 260 in the window, 260 - 250 = 10 in the game. The finger is at 0.5 * 800 =
  // 400, less 250 gives 150; there is no bar above, so y is 0.5 * 400 = 200.
  EXPECT_EQ(Input::eventsThisFrame().at(0).position, Vec2(10, 40));
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(150, 200));
}

// Escape and the phone's back key are one key to the game.
TEST_F(SdlShell, TheBackKeyIsEscape) {
  PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
  world_->Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

}  // namespace
}  // namespace engine::test
