#include "engine/render/ui_draw.h"

#include <algorithm>

#include "engine/core/run_state.h"

namespace engine {
namespace {
// Texture 0 is white, 2 x 2 pixels rather than one: a texture of one pixel has no smaller
// levels, and a software GL driver compiles each shader again for a texture without them.
struct TextureData {
  int width = 2;
  int height = 2;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(2 * 2 * 4, 255);
  uint64_t version = 1;
  std::function<void(uint8_t*)> draw;  // makes the pixels when read and there are none
};
struct DrawState {
  std::vector<TextureData> textures{TextureData{}};  // id 0: white
  std::vector<UiBatch> batches;
  // Starts at 2 because a default TextureData carries version 1; TextureVersion gives 0 for an
  // unknown id.
  uint64_t nextVersion = 2;
  std::function<void()> fill;  // makes the batches on reading; null when they are made each frame
  bool filled = false;         // the filler has run since the last Clear
};
DrawState& State() { return RunState<DrawState>(); }

// Whether two rectangles share any point (edges touching count: a pixel there may be both's).
bool Overlap(Vec2 minA, Vec2 maxA, Vec2 minB, Vec2 maxB) {
  return minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y;
}
}  // namespace

TextureId UiDrawList::CreateTexture(int width, int height, const uint8_t* rgba) {
  DrawState& s = State();
  s.textures.emplace_back();
  const TextureId id = static_cast<TextureId>(s.textures.size() - 1);
  // A size of zero or less makes UpdateTexture return early, and the new id stays the default 1x1
  // white.
  UpdateTexture(id, width, height, rgba);
  return id;
}

TextureId UiDrawList::CreateTextureOnDemand(int width, int height,
                                            std::function<void(uint8_t* rgba)> draw) {
  DrawState& s = State();
  s.textures.emplace_back();
  TextureData& t = s.textures.back();
  t.width = std::max(width, 1);
  t.height = std::max(height, 1);
  t.pixels.clear();
  t.draw = std::move(draw);
  t.version = s.nextVersion++;
  return static_cast<TextureId>(s.textures.size() - 1);
}

void UiDrawList::UpdateTexture(TextureId id, int width, int height, const uint8_t* rgba) {
  DrawState& s = State();
  if (id >= s.textures.size() || width <= 0 || height <= 0) return;
  TextureData& t = s.textures[id];
  // Drops a drawer still waiting, which would otherwise overwrite these pixels on the first
  // reading.
  t.draw = nullptr;
  t.width = width;
  t.height = height;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  t.pixels.assign(rgba, rgba + n);
  t.version = s.nextVersion++;
}

const std::vector<uint8_t>* UiDrawList::TexturePixels(TextureId id, int* width, int* height) {
  DrawState& s = State();
  if (id >= s.textures.size()) return nullptr;
  TextureData& t = s.textures[id];
  if (t.draw && t.pixels.empty()) {
    t.pixels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    t.draw(t.pixels.data());
  }
  if (width) *width = t.width;
  if (height) *height = t.height;
  return &t.pixels;
}

void UiDrawList::RedrawTexture(TextureId id) {
  DrawState& s = State();
  if (id >= s.textures.size() || !s.textures[id].draw) return;
  std::vector<uint8_t>().swap(s.textures[id].pixels);
  s.textures[id].version = s.nextVersion++;
}

void UiDrawList::ReleasePixels(TextureId id) {
  DrawState& s = State();
  if (id >= s.textures.size() || !s.textures[id].draw) return;
  std::vector<uint8_t>().swap(s.textures[id].pixels);
}

uint64_t UiDrawList::TextureVersion(TextureId id) {
  DrawState& s = State();
  return id < s.textures.size() ? s.textures[id].version : 0;
}

void UiDrawList::AddTriangles(TextureId texture, const UiVertex* vertices, size_t count) {
  DrawState& s = State();
  if (count < 3) return;
  count -= count % 3;
  Vec2 min = vertices[0].position, max = vertices[0].position;
  for (size_t i = 1; i < count; ++i) {
    min = glm::min(min, vertices[i].position);
    max = glm::max(max, vertices[i].position);
  }
  // The latest batch of this texture that nothing drawn after it covers where these go.
  UiBatch* into = nullptr;
  for (size_t i = s.batches.size(); i-- > 0;) {
    UiBatch& b = s.batches[i];
    if (b.texture == texture) {
      into = &b;
      break;
    }
    if (Overlap(b.min, b.max, min, max)) break;
  }
  if (!into) {
    s.batches.push_back({texture, {}, min, max});
    into = &s.batches.back();
  }
  into->vertices.insert(into->vertices.end(), vertices, vertices + count);
  into->min = glm::min(into->min, min);
  into->max = glm::max(into->max, max);
}

void UiDrawList::AddRect(TextureId texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                         Color color) {
  const UiVertex a{min, uvMin, color};
  const UiVertex b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  const UiVertex c{max, uvMax, color};
  const UiVertex d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  const UiVertex quad[6] = {a, b, c, a, c, d};
  AddTriangles(texture, quad, 6);
}

const std::vector<UiBatch>& UiDrawList::batches() {
  DrawState& s = State();
  if (s.fill && !s.filled) {
    // Set before the call, so that a filler that itself reads batches() does not start again.
    s.filled = true;
    s.fill();
  }
  return s.batches;
}

void UiDrawList::Clear() {
  DrawState& s = State();
  s.batches.clear();
  // Lets the next batches() run the filler again.
  s.filled = false;
}

void UiDrawList::FillOnDemand(std::function<void()> fill) {
  DrawState& s = State();
  s.fill = std::move(fill);
  s.filled = false;
}

}  // namespace engine
