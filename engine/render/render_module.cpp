/*
 * Connects rendering to the engine: it registers the render types and runs a RenderSystem between
 * Start and Stop. Start checks the options, creates and initialises the system, and adds it to the
 * engine only once all that has succeeded. The module owns the system, while the engine is given a
 * plain pointer to it.
 */
#include "engine/render/render_module.h"

#include <cstdio>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/fog_settings.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"

namespace engine {

// The records are registered ahead of the components, among them ParticleBurst, which the "bursts"
// field of ParticleSystem holds.
void RegisterRenderTypes() {
  Registry& r = Registry::Get();
  r.RegisterRecord<ParticleBurst>("ParticleBurst");
  r.RegisterRecord<AnimationKey>("AnimationKey");
  r.RegisterRecord<AnimationTrack>("AnimationTrack");
  r.RegisterRecord<AnimationEvent>("AnimationEvent");
  r.RegisterRecord<AnimationClip>("AnimationClip");
  r.Register<Camera>("Camera");
  r.Register<SkyGradient>("SkyGradient");
  r.Register<DirectionalLight>("DirectionalLight");
  r.Register<FogSettings>("FogSettings");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<ParticleSystem>("ParticleSystem");
  r.Register<TrailRenderer>("TrailRenderer");
  r.Register<SpriteRenderer>("SpriteRenderer");
  r.Register<WorldText>("WorldText");
  r.Register<Animator>("Animator");
}

namespace {
class RenderModule final : public EngineModule {
 public:
  const char* name() const override { return "render"; }

  void RegisterTypes() override { RegisterRenderTypes(); }

  bool Start(Engine& engine, const RunOptions& options) override {
    // A headless run ignores a surface even if one is set, so a null surface stands for both cases
    // from here on.
    RenderSurface* surface = options.headless ? nullptr : RenderSurface::current();
    if (!options.screenshot.empty() && !surface) {
      std::fprintf(stderr,
                   "overheat: --screenshot needs a window; run without --headless (where there "
                   "is no display: xvfb-run -a build/overheat ...)\n");
      return false;
    }
    // Both screenshot checks come before the system exists, so a refusal leaves nothing to undo.
    if (!options.screenshot.empty() && options.maxFrames == 0) {
      std::fprintf(stderr,
                   "overheat: --screenshot needs a frame to draw; --max-frames 0 draws none\n");
      return false;
    }
    // A missing window is only a warning when no screenshot was asked for; the run goes on as a
    // headless one does.
    if (!options.headless && !surface)
      Debug::Warn("render", "no window to draw into; running without drawing");
    system_ = std::make_unique<RenderSystem>(surface);
    // Nothing shows a headless frame: its lists are built only for the report.
    if (!surface) system_->BuildListsOnDemand();
    std::string error;
    if (!system_->Init(error)) {
      std::fprintf(stderr, "overheat: %s\n", error.c_str());
      // Stop takes a null system as never added, so a failed one must not stay behind.
      system_.reset();
      return false;
    }
    // The frame limit doubles as the screenshot's frame. A negative value means the picture is
    // taken when the run is asked to quit.
    if (!options.screenshot.empty()) system_->SaveScreenshot(options.screenshot, options.maxFrames);
    engine.AddSystem(system_.get());
    return true;
  }

  void Stop(Engine& engine) override {
    if (!system_) return;
    // Removed before it is destroyed, or the engine would be left with a dangling pointer.
    engine.RemoveSystem(system_.get());
    system_.reset();
  }

 private:
  std::unique_ptr<RenderSystem> system_;
};
}  // namespace

std::unique_ptr<EngineModule> CreateRenderModule() { return std::make_unique<RenderModule>(); }

}  // namespace engine
