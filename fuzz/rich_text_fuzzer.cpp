// Label texts from anywhere (scene data, translated strings, a player's name): colour tags are
// parsed into runs that give back the visible text, and the label lays the text out in its
// rectangle whatever bytes it holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "fuzz/fuzz_target.h"

const char* const fuzz::kTarget = "fuzz_rich_text";

namespace {
engine::Engine* world = nullptr;
engine::TextLabel* label = nullptr;

[[noreturn]] void Fail(const char* what, const std::string& text) {
  fuzz::Fail(std::string(what) + " for a text of " + std::to_string(text.size()) + " bytes");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetQuiet(true);
  engine::RegisterUiTypes();
  world = new engine::Engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  label = world->CreateObject("Label")->AddComponent<engine::TextLabel>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const engine::Color base(0.25f, 0.5f, 0.75f, 0.5f);
  const std::vector<engine::TextRun> runs = engine::TextLabel::ParseRichText(text, base);
  size_t visible = 0;
  for (const engine::TextRun& run : runs) {
    if (run.text.empty()) Fail("an empty run", text);
    visible += run.text.size();
  }
  if (visible > text.size()) Fail("runs longer than the text", text);

  engine::Color color;
  engine::TextLabel::ParseColor(text, color);

  label->SetText(text);
  label->SetRichText(size % 2 == 0);
  label->SetWordWrap(size % 3 != 0);
  label->SetFontSize(1.0f + static_cast<float>(size % 97));
  if (label->font()) {
    engine::UiMesh mesh;
    label->BuildMesh(mesh, engine::UiRect{0.0f, 0.0f, 300.0f, 120.0f}, engine::Color(1.0f), 1.0f);
  }
  return 0;
}
