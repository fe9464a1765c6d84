#pragma once
// A world with the drawing phase running headless: render lists are built each frame from the
// main camera, as the GL back end would get them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/render/render_module.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_draw.h"
#include "tests/support/test_world.h"

namespace engine::test {

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    RegisterRenderTypes();
    Screen::SetSize(540, 960);
    Debug::ClearCaptured();
    world.engine().AddSystem(&render);
  }
  ~RenderTest() override {
    world.engine().RemoveSystem(&render);
    UiDrawList::Clear();
  }

  /// A camera at the origin looking along +z (tagged "MainCamera"), plus the given objects.
  void LoadWithCamera(const std::string& objectsJson) {
    world.Load(R"({"objects": [{"id": "cam", "name": "Camera", "tag": "MainCamera",
                    "components": [{"type": "Camera"}]})" +
               std::string(objectsJson.empty() ? "" : ", ") + objectsJson + "]}");
  }

  const RenderList& Frame() {
    world.Frames(1);
    return render.lastList();
  }

  TestWorld world;
  RenderSystem render;  // headless
};

}  // namespace engine::test
