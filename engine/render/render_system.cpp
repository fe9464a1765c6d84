/*
 * Runs the drawing phase: trails are sampled, the render list is built from the main camera,
 * counted, drawn through GL when there is a renderer, and presented. Frames that are not shown
 * skip the list and only mark it stale, and WriteReport then builds it from the scene as it
 * stands. That is why the list, its builder and the counts are mutable. Draw must read the
 * interface's batches before it clears them, and Capture redraws from a copy of those last drawn.
 */
#include "engine/render/render_system.h"

#include <cstdio>

#include "engine/core/debug.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"

namespace engine {

// With no surface gl_ stays null, and the other methods test gl_ to tell whether they may touch
// GL.
RenderSystem::RenderSystem(RenderSurface* surface) : surface_(surface) {
  if (surface_) gl_ = std::make_unique<GlRenderer>();
}

// Defined here because the header only forward-declares GlRenderer, and unique_ptr needs the full
// type to delete it.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::Init(std::string& error) { return !gl_ || gl_->Init(error); }

// Trails are sampled first so that the list built next can include this frame's points.
void RenderSystem::Prepare() {
  SampleTrails();
  BuildList();
}

// Trails keep their history whether or not anything draws them.
void RenderSystem::SampleTrails() {
  const double now = Time::time();
  for (TrailRenderer* t : TrailRenderer::all()) t->Sample(now);
}

void RenderSystem::BuildList() const {
  const ViewportRect area = viewport();
  const int width = area.width, height = area.height;
  if (const Camera* camera = Camera::main()) {
    builder_.Build(*camera, width, height, list_);
  } else {
    // Without a main camera the list is emptied, so nothing of the last scene lingers. The size is
    // kept at 1 or more even for an empty viewport.
    list_.Clear();
    list_.frame.width = std::max(width, 1);
    list_.frame.height = std::max(height, 1);
  }
}

void RenderSystem::CountDrawn() const {
  stats_.drawCalls = list_.DrawCalls() + UiDrawList::batches().size();
  stats_.meshInstances = list_.MeshInstances();
  stats_.culled = list_.culled;
}

void RenderSystem::Draw() {
  // Frames and particles are counted before the early return below, so frames that are not shown
  // count too.
  stats_.frames++;
  stats_.particles = 0;
  for (const ParticleSystem* s : ParticleSystem::all()) stats_.particles += s->particles().size();
  // Must come before any drawing, since the old renderer's GL objects died with the old context.
  if (gl_ && surface_->contextGeneration() != contextGeneration_) RebuildRenderer();
  // A frame nobody sees (headless, or one the page runs before the one the browser paints) builds
  // no lists: a report builds them when it asks.
  if (gl_ ? !surface_->canDraw() : listsOnDemand_) {
    SampleTrails();
    listStale_ = true;
    // Cleared on this path too, or the interface's triangles would pile up over frames that are
    // not shown.
    UiDrawList::Clear();
    return;
  }
  Prepare();
  CountDrawn();
  listStale_ = false;
  if (gl_) {
    const auto& ui = UiDrawList::batches();
    // Replaces the estimate from CountDrawn with the number of calls the renderer reports.
    stats_.drawCalls = gl_->Draw(list_, ui, viewport(), Screen::width(), Screen::height());
    // Copied because the shared list is cleared at the end of this method, while Capture may need
    // the interface later.
    uiBatches_ = ui;
    // The test is "at or after" the wanted frame because that frame may not be drawn: if frame 10
    // is skipped, frame 11 is saved. It runs before Present, as the back buffer's contents are not
    // guaranteed after a swap.
    if (!screenshotPath_.empty() && !screenshotSaved_ && Engine::Current() &&
        (Time::frameCount() >= screenshotFrame_ || Engine::Current()->quitRequested()))
      if (!WriteScreenshot()) Engine::Current()->RequestQuit(1);
    surface_->Present();
  }
  UiDrawList::Clear();
}

// A context made anew after a loss holds none of the old one's shaders, meshes or textures.
void RenderSystem::RebuildRenderer() {
  contextGeneration_ = surface_->contextGeneration();
  gl_ = std::make_unique<GlRenderer>();
  std::string error;
  if (!gl_->Init(error)) {
    Debug::Warn("render", error + "; nothing more is drawn");
    // With gl_ null, later frames neither draw nor present, and the generation is no longer
    // compared, so no further rebuild is tried.
    gl_.reset();
  }
}

void RenderSystem::SaveScreenshot(const std::string& path, long frame) {
  screenshotPath_ = path;
  // A negative frame becomes the largest long, which leaves the quit request as the practical
  // trigger.
  screenshotFrame_ = frame < 0 ? std::numeric_limits<long>::max() : frame;
  screenshotSaved_ = false;
}

bool RenderSystem::WriteScreenshot() {
  ImagePixels image;
  if (!gl_->ReadPixels(viewport(), image)) {
    std::fprintf(stderr, "overheat: the frame cannot be read back for the screenshot\n");
    return false;
  }
  if (!WritePng(screenshotPath_, image)) {
    std::fprintf(stderr, "overheat: cannot write the screenshot to %s\n", screenshotPath_.c_str());
    return false;
  }
  screenshotSaved_ = true;
  return true;
}

bool RenderSystem::Capture(ImagePixels& out) {
  if (!gl_) return false;
  // Replaces the stored list with the scene as it is now, but leaves the counts in stats_ alone.
  Prepare();
  gl_->Draw(list_, uiBatches_, viewport(), Screen::width(), Screen::height());
  return gl_->ReadPixels(viewport(), out);
}

ViewportRect RenderSystem::viewport() const {
  return surface_ ? surface_->viewport() : ViewportRect{0, 0, Screen::width(), Screen::height()};
}

void RenderSystem::SceneUnloaded() { RenderSettings::Reset(); }

void RenderSystem::WriteReport(Report& report) const {
  // Built at most once per stale frame; a second report without a new frame reuses the list and
  // counts.
  if (listStale_) {
    BuildList();
    CountDrawn();
    listStale_ = false;
  }
  report.Set("render", "backend", std::string(gl_ ? "opengl" : "headless"));
  report.Set("render", "frames", static_cast<long long>(stats_.frames));
  report.Set("render", "draw_calls", static_cast<long long>(stats_.drawCalls));
  report.Set("render", "mesh_instances", static_cast<long long>(stats_.meshInstances));
  report.Set("render", "culled", static_cast<long long>(stats_.culled));
  report.Set("render", "particles", static_cast<long long>(stats_.particles));
}

}  // namespace engine
