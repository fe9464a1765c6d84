/*
 * Registers the interface's component types and wraps the UiSystem in an engine module. Types go
 * into the registry first, through RegisterTypes or a direct call to RegisterUiTypes; Start then
 * picks the fill mode and hands the system to the engine, and Stop takes it back.
 */
#include "engine/ui/ui_module.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/render/render_surface.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {
class UiModule : public EngineModule {
 public:
  const char* name() const override { return "ui"; }
  void RegisterTypes() override { RegisterUiTypes(); }
  bool Start(Engine& engine, const RunOptions& options) override {
    // Without a window nothing draws the interface: its triangles are made only for a report.
    system_.SetFillOnDemand(options.headless || !RenderSurface::current());
    // The engine gets a pointer to a member of this module, so Stop has to remove the system
    // before the module is destroyed.
    engine.AddSystem(&system_);
    return true;
  }
  void Stop(Engine& engine) override { engine.RemoveSystem(&system_); }

 private:
  UiSystem system_;
};
}  // namespace

void RegisterUiTypes() {
  Registry& registry = Registry::Get();
  ComponentType& rect = registry.Register<RectTransform>("RectTransform");
  // The type may have been registered by an earlier call; the check keeps a second call from
  // adding the field twice.
  if (!rect.FindField("anchoredPosition")) {
    // The anchored position is the node's local x, y: read from data straight into the node.
    FieldInfo f;
    f.name = "anchoredPosition";
    f.typeName = "vec2";
    f.defaultText = "the node's position";
    f.read = [](void* owner, const DataValue& v, LoadContext& ctx) {
      Vec2 p(0.0f);
      // A value that can't be read returns before the setter, so the node keeps its position.
      if (!ReadValue(v, p, ctx)) return false;
      static_cast<RectTransform*>(owner)->SetAnchoredPosition(p);
      return true;
    };
    rect.fields.push_back(std::move(f));
  }
  registry.Register<Canvas>("Canvas");
  registry.Register<Image>("Image");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<Button>("Button");
  registry.Register<Outline>("Outline");
  registry.Register<Shadow>("Shadow");
  registry.Register<RectMask2D>("RectMask2D");
  registry.Register<ScrollRect>("ScrollRect");
  registry.Register<ModalPanel>("ModalPanel");
}

std::unique_ptr<EngineModule> CreateUiModule() { return std::make_unique<UiModule>(); }

}  // namespace engine
