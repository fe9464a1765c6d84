/*
 * Runs the renderer's list building without drawing and reads its counts from the list last
 * filled.
 */
#include "engine/render/render_measure.h"

#include "engine/render/internal/render_list.h"
#include "engine/render/internal/render_list_builder.h"

namespace engine {

struct RenderPrepMeter::Impl {
  RenderListBuilder builder;
  RenderList list;
};

RenderPrepMeter::RenderPrepMeter() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can delete Impl only where its type is complete.
RenderPrepMeter::~RenderPrepMeter() = default;

void RenderPrepMeter::Prepare(const Camera& camera, int width, int height) {
  // Builder and list are reused from one call to the next.
  impl_->builder.Build(camera, width, height, impl_->list);
}

size_t RenderPrepMeter::drawCalls() const { return impl_->list.DrawCalls(); }
size_t RenderPrepMeter::meshInstances() const { return impl_->list.MeshInstances(); }

}  // namespace engine
