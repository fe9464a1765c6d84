#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// A texture known to the renderer; 0 is a white texture.
using TextureId = uint32_t;

/// One corner of an interface triangle: window pixels (origin top left, y down), texture
/// coordinates (0,0 the top left of the texture) and a colour that multiplies the texture.
struct UiVertex {
  Vec2 position{0.0f};
  Vec2 uv{0.0f};
  Color color{1.0f};
};

/// Triangles sharing one texture, in the order they were added.
struct UiBatch {
  TextureId texture = 0;
  std::vector<UiVertex> vertices;  // three per triangle
  Vec2 min{0.0f}, max{0.0f};       // the rectangle that holds them, window pixels
};

/// Screen-space drawing for the interface. The interface adds triangles during the frame; the
/// renderer draws them after the 3D scene, in submission order (later over earlier), and clears
/// the list. Works headless too: the batches and texture pixels stay readable for tests. A run
/// that draws nothing makes the triangles only when they are read (FillOnDemand).
class UiDrawList {
 public:
  /// Makes a texture from RGBA8 pixels, row 0 at the top. Lives until the program ends.
  static TextureId CreateTexture(int width, int height, const uint8_t* rgba);
  /// Makes a `width` x `height` texture whose pixels `draw` writes (width x height x 4 bytes,
  /// all 0 before) when they are first read, so that one nothing shows costs nothing. `draw` is
  /// kept: released pixels (ReleasePixels) are drawn again when read again.
  static TextureId CreateTextureOnDemand(int width, int height,
                                         std::function<void(uint8_t* rgba)> draw);
  /// What a texture made on demand draws has changed: it is drawn again when next read, and its
  /// version grows. Nothing for a texture made from given pixels (UpdateTexture replaces those).
  static void RedrawTexture(TextureId id);
  /// Replaces a texture's pixels (and size).
  static void UpdateTexture(TextureId id, int width, int height, const uint8_t* rgba);
  /// Size and pixels of a texture; null pixels for an unknown id.
  static const std::vector<uint8_t>* TexturePixels(TextureId id, int* width, int* height);
  /// Frees the pixels of a texture made on demand (the GL back end, once the GPU holds them);
  /// a texture made from given pixels keeps them, as nothing could make them again.
  static void ReleasePixels(TextureId id);
  /// Grows whenever a texture is made or changed (the GL back end re-uploads then).
  static uint64_t TextureVersion(TextureId id);

  /// Queues triangles (a multiple of three vertices) drawn with `texture`. They join the latest
  /// batch of that texture when no batch after it overlaps them: what shows is the same as in
  /// the order they were added, in fewer draw calls.
  static void AddTriangles(TextureId texture, const UiVertex* vertices, size_t count);
  /// Queues an axis-aligned rectangle: min/max in pixels, uvMin/uvMax in texture space.
  static void AddRect(TextureId texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
  /// This frame's triangles; with a filler set (FillOnDemand), it adds them first if it has not
  /// since the last Clear.
  static const std::vector<UiBatch>& batches();
  /// Drops this frame's triangles (the renderer, after drawing them).
  static void Clear();
  /// `fill` adds the interface's triangles when batches() is read instead of every frame (a run
  /// that draws nothing reads them only for its report); null: nothing is added on reading.
  static void FillOnDemand(std::function<void()> fill);
};

}  // namespace engine
