#pragma once
// A world with the interface running: input applied at the start of each frame, then the
// interface's layout and clicks; a window of a chosen size.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace engine::test {

/// The name of a table case for a parameterised test: its `name` with every character that a
/// test name cannot hold turned into '_'.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    RegisterUiTypes();
    Screen::SetSize(540, 960);
    world.engine().AddSystem(&input);
    world.engine().AddSystem(&ui);
    UiDrawList::Clear();
  }
  ~UiTest() override {
    world.engine().RemoveSystem(&ui);
    world.engine().RemoveSystem(&input);
    Screen::SetSize(540, 960);
    UiDrawList::Clear();
  }

  /// A scene of one overlay canvas ("canvas") holding the given objects.
  void LoadCanvas(const std::string& childrenJson, const std::string& canvasFields = "") {
    world.Load(
        R"({"objects": [{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas")" +
        canvasFields + R"(}], "children": [)" + childrenJson + "]}]}");
  }

  void Press(Vec2 at) { Input::Queue(InputEvent::PointerDown(at)); }
  void Release(Vec2 at) { Input::Queue(InputEvent::PointerUp(at)); }
  void Move(Vec2 at) { Input::Queue(InputEvent::PointerMove(at)); }
  void Click(Vec2 at) {
    Press(at);
    world.Frames(1);
    Release(at);
    world.Frames(1);
  }

  TestWorld world;
  InputSystem input;
  UiSystem ui;
};

}  // namespace engine::test
