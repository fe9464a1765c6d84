/*
 * Turns the scene's renderers, as seen from one camera, into a RenderList of batches. The frame is
 * set up first, because culling, distances and camera-facing shapes read its matrices, camera
 * position and axes. Opaque meshes go straight into batches, while whatever is transparent leaves
 * an entry in order_ with its distance and an index, into pendingTransparent_ for meshes or
 * out.quads for pictures. The last step sorts those entries and merges neighbours, so it has to
 * run after everything has been added. The member vectors are scratch space, emptied before they
 * are filled again.
 */
#include "engine/render/internal/render_list_builder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/run_state.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"

namespace engine {
namespace {

// Used for renderers without a material. It is static so that the returned reference outlives the
// call.
const Material& PlainWhite() {
  static const Material white;
  return white;
}

// A round dot that fades to its rim: the picture of every particle, made once per run in the
// run's draw lists.
struct ParticleDot {
  TextureId texture = 0;
};

TextureId ParticleTexture() {
  // A reference into the run's state, so the assignment below is what later calls find. An id of 0
  // counts as not made yet.
  TextureId& id = RunState<ParticleDot>().texture;
  if (id != 0) return id;
  id = [] {
    const int n = 64;
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Samples pixel centres and maps them to -1..1: column 0 gives about -0.984 and column 63
        // about 0.984, so the dot is symmetric.
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        // 1 in the middle, 0 at the rim and, through the clamp, in the corners. The square root
        // below keeps the dot fuller: halfway out, 0.5 becomes 0.707 and the alpha byte 180. The
        // colour bytes stay 255, so the particle's own colour shows.
        const float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
        px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(255.0f * std::sqrt(a));
      }
    return UiDrawList::CreateTexture(n, n, px.data());
  }();
  return id;
}

// The view volume as six planes (a, b, c, d) with the inside where a x + b y + c z + d >= 0.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& viewProjection) {
    // GLM stores columns, so after transposing, m[0] to m[3] are the rows of the matrix. Each
    // plane below is one side of -w <= x, y, z <= w in clip space, written as a sum or difference
    // of two rows.
    const Mat4 m = glm::transpose(viewProjection);
    planes[0] = m[3] + m[0];
    planes[1] = m[3] - m[0];
    planes[2] = m[3] + m[1];
    planes[3] = m[3] - m[1];
    planes[4] = m[3] + m[2];
    planes[5] = m[3] - m[2];
    // With normals of unit length, a plane's value at a point is a distance in world units, which
    // SphereVisible compares with a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // False only when the sphere lies wholly behind one plane. A sphere just outside a corner of the
  // view can still pass, which costs a draw but loses nothing visible.
  bool SphereVisible(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// The length of the longest axis column, so a scale of (1, 3, 2) gives 3. Squared lengths are
// compared and only the largest is rooted.
float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

void AddQuad(std::vector<QuadVertex>& v, const Vec3& tl, const Vec3& tr, const Vec3& br,
             const Vec3& bl, Vec2 uvTl, Vec2 uvBr, const Color& top, const Color& bottom) {
  // The corners run tl, tr, br, bl, and the two triangles share the diagonal from tl to br.
  const QuadVertex a{tl, uvTl, top}, b{tr, {uvBr.x, uvTl.y}, top}, c{br, uvBr, bottom},
      d{bl, {uvTl.x, uvBr.y}, bottom};
  v.insert(v.end(), {a, b, c, a, c, d});
}

}  // namespace

void RenderListBuilder::Build(const Camera& camera, int width, int height, RenderList& out) {
  out.Clear();
  // Entries in order_ index into pendingTransparent_ and the list's quads, so all of them must
  // start empty together.
  pendingTransparent_.clear();
  order_.clear();
  SetUpFrame(camera, width, height, out);
  AddMeshes(out);
  AddParticles(out);
  AddTrails(out);
  AddSprites(out);
  AddWorldTexts(out);
  OrderTransparent(out);
}

// The view, the light, the fog and the sky of the frame.
void RenderListBuilder::SetUpFrame(const Camera& camera, int width, int height, RenderList& out) {
  FrameSetup& f = out.frame;
  // At least 1, so that a window of no height does not divide by zero in the aspect ratio.
  f.width = std::max(width, 1);
  f.height = std::max(height, 1);
  f.view = camera.ViewMatrix();
  f.projection =
      camera.ProjectionMatrix(static_cast<float>(f.width) / static_cast<float>(f.height));
  const Node& cameraNode = camera.node();
  f.cameraPosition = cameraNode.position();
  const Quat cameraRotation = cameraNode.rotation();
  f.cameraForward = cameraRotation * kForward;
  cameraRight_ = cameraRotation * kRight;
  cameraUp_ = cameraRotation * kUp;
  f.clearColor = camera.backgroundColor();
  if (const SkyGradient* sky = camera.GetComponent<SkyGradient>(); sky && sky->enabled())
    f.sky = sky->colors();
  if (const DirectionalLight* light = DirectionalLight::main()) {
    f.lightDirection = light->direction();
    f.lightColor = light->color() * light->intensity();
  }
  f.ambient = RenderSettings::ambient();
  f.fog = RenderSettings::fog();
  f.fogColor = RenderSettings::fogColor();
  f.fogStart = RenderSettings::fogStart();
  f.fogEnd = RenderSettings::fogEnd();
}

float RenderListBuilder::DistanceTo(const RenderList& out, const Vec3& p) {
  return glm::distance(p, out.frame.cameraPosition);
}

// Opaque renderers go straight into their (mesh, texture) batch.
void RenderListBuilder::AddMeshes(RenderList& out) {
  const FrameSetup& f = out.frame;
  const Frustum frustum(f.projection * f.view);
  std::unordered_map<TextureId, int> textureSlot;
  // The slots are numbered anew on each call by textureSlot, so old values would point at the
  // wrong batches.
  slotOf_.clear();
  for (MeshRenderer* r : MeshRenderer::all()) {
    const Mat4& model = r->node().localToWorld();
    const MeshData& mesh = PrimitiveMeshData(r->mesh());
    const Vec3 centre{model[3]};
    // The sphere sits at the node's origin, and its radius grows with the largest scale so that
    // uneven scaling stays covered.
    if (!frustum.SphereVisible(centre, mesh.boundingRadius * MaxScale(model))) {
      ++out.culled;
      continue;
    }
    const Material& material = r->material() ? *r->material() : PlainWhite();
    const MeshInstance instance{model, material.color(),
                                Vec4(material.textureScale(), material.textureOffset())};
    if (material.transparent()) {
      // The index is taken before the push below, so it is the place the mesh is about to get.
      order_.push_back(
          {DistanceTo(out, centre), TransparentItem::Kind::Mesh, pendingTransparent_.size()});
      pendingTransparent_.push_back({r->mesh(), material.texture(), instance});
      continue;
    }
    // Gives textures small consecutive numbers in order of first use, which keeps the table below
    // short whatever the ids are. A known texture keeps its number.
    auto [it, added] =
        textureSlot.emplace(material.texture(), static_cast<int>(textureSlot.size()));
    // One key for each pair of texture and mesh: with N kinds of mesh, slot 2 and mesh 3 give 2N +
    // 3.
    const size_t key =
        static_cast<size_t>(it->second) * kPrimitiveMeshCount + static_cast<size_t>(r->mesh());
    // Only the new places get -1, meaning no batch yet; the ones already filled stay.
    if (key >= slotOf_.size()) slotOf_.resize(key + 1, -1);
    if (slotOf_[key] < 0) {
      slotOf_[key] = static_cast<int>(out.opaque.size());
      out.opaque.push_back({r->mesh(), material.texture(), {}});
    }
    out.opaque[static_cast<size_t>(slotOf_[key])].instances.push_back(instance);
  }
}

// Particles: camera-facing squares, farthest first within each system (unless added up).
void RenderListBuilder::AddParticles(RenderList& out) {
  for (ParticleSystem* s : ParticleSystem::all()) {
    const auto& particles = s->particles();
    // Also keeps the division by the particle count below from being by zero.
    if (particles.empty()) continue;
    QuadBatch batch{ParticleTexture(), s->additive(), {}};
    batch.vertices.reserve(particles.size() * 6);
    byDistance_.clear();
    Vec3 centre{0.0f};
    for (size_t i = 0; i < particles.size(); ++i) {
      byDistance_.push_back({DistanceTo(out, particles[i].position), i});
      centre += particles[i].position;
    }
    centre /= static_cast<float>(particles.size());
    // Added light comes to the same sum in any order, so additive systems skip the sort.
    if (!s->additive())
      std::sort(byDistance_.begin(), byDistance_.end(),
                [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : byDistance_) {
      const Particle& p = particles[entry.second];
      const float h = s->SizeAt(p) * 0.5f;
      const Color c = s->ColorAt(p);
      const Vec3 r = cameraRight_ * h, u = cameraUp_ * h;
      AddQuad(batch.vertices, p.position - r + u, p.position + r + u, p.position + r - u,
              p.position - r - u, {0, 0}, {1, 1}, c, c);
    }
    // The whole system takes one place in the transparent pass, by the mean position of its
    // particles, so other objects are drawn before or after it but not among its particles.
    order_.push_back({DistanceTo(out, centre), TransparentItem::Kind::Quads, out.quads.size()});
    out.quads.push_back(std::move(batch));
  }
}

// Trails: a ribbon through the points, turned to face the camera at each point.
void RenderListBuilder::AddTrails(RenderList& out) {
  const FrameSetup& f = out.frame;
  for (TrailRenderer* t : TrailRenderer::all()) {
    const auto& points = t->points();
    // A ribbon needs two points for a segment, and the age below is divided by time().
    if (points.size() < 2 || t->time() <= 0.0f) continue;
    QuadBatch batch{0, false, {}};
    const double now = t->sampledAt();
    std::vector<Vec3> side(points.size());
    std::vector<Color> colour(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      // The direction runs from the previous point to the next, clamped at the ends: of three
      // points, the first uses 0 to 1, the middle 0 to 2 and the last 1 to 2.
      const Vec3 along =
          points[std::min(i + 1, points.size() - 1)].position - points[i == 0 ? 0 : i - 1].position;
      Vec3 across = glm::cross(along, f.cameraPosition - points[i].position);
      const float len = glm::length(across);
      // The cross product vanishes when neighbours coincide or the trail points straight at the
      // camera; the camera's up then stands in, avoiding a division by zero.
      across = len > 1e-6f ? across / len : cameraUp_;
      // 0 for a point just sampled, 1 at the end of its life. With a time of 2, a point 0.5 old
      // has age 0.25; a width going from 1 to 0 is then 0.75, or 0.375 to each side.
      const float age = Clamp01(static_cast<float>((now - points[i].time) / t->time()));
      side[i] = across * (Lerp(t->startWidth(), t->endWidth(), age) * 0.5f);
      colour[i] = Lerp(t->startColor(), t->endColor(), age);
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec3 a = points[i].position, b = points[i + 1].position;
      const QuadVertex v0{a + side[i], {0, 0}, colour[i]}, v1{a - side[i], {0, 1}, colour[i]},
          v2{b + side[i + 1], {1, 0}, colour[i + 1]}, v3{b - side[i + 1], {1, 1}, colour[i + 1]};
      // Neighbouring segments use the same offsets at their common point, so the ribbon has no
      // gaps at bends.
      batch.vertices.insert(batch.vertices.end(), {v0, v2, v3, v0, v3, v1});
    }
    order_.push_back(
        {DistanceTo(out, points.back().position), TransparentItem::Kind::Quads, out.quads.size()});
    out.quads.push_back(std::move(batch));
  }
}

// Sprites: a picture in the node's xy plane.
void RenderListBuilder::AddSprites(RenderList& out) {
  for (SpriteRenderer* s : SpriteRenderer::all()) {
    const Sprite* sprite = s->sprite();
    if (!sprite) continue;
    const Mat4& m = s->node().localToWorld();
    const Vec2 half = s->size() * 0.5f;
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    Vec2 uvTl = sprite->uvMin(), uvBr = sprite->uvMax();
    // Swapping only the texture coordinates mirrors the picture while the corners keep their
    // places and winding.
    if (s->flipX()) std::swap(uvTl.x, uvBr.x);
    QuadBatch batch{sprite->texture(), false, {}};
    AddQuad(batch.vertices, at(-half.x, half.y), at(half.x, half.y), at(half.x, -half.y),
            at(-half.x, -half.y), uvTl, uvBr, s->color(), s->color());
    order_.push_back({DistanceTo(out, Vec3(m[3])), TransparentItem::Kind::Quads, out.quads.size()});
    out.quads.push_back(std::move(batch));
  }
}

// World texts: the font's glyphs laid out in pixels, scaled to metres in the node's xy plane.
void RenderListBuilder::AddWorldTexts(RenderList& out) {
  for (WorldText* w : WorldText::all()) {
    Font* font = w->EffectiveFont();
    if (!font || w->text().empty()) continue;
    constexpr float kRasterPixels = 64.0f;
    glyphs_.clear();
    // The layout is made at one fixed pixel height whatever the text's size in the world, and the
    // scale below makes up for it. A line height of 80 pixels and a size of 0.5 give 0.00625 per
    // pixel.
    const Vec2 size = font->Layout(w->text(), kRasterPixels, w->alignment(), glyphs_);
    const float scale = w->size() / std::max(font->LineHeight(kRasterPixels), 1.0f);
    // The x of the layout that lands on the node's origin: for a text 200 pixels wide, 0 when
    // left-aligned, 200 when right-aligned, otherwise 100.
    const float left = w->alignment() == TextAlign::Left    ? 0.0f
                       : w->alignment() == TextAlign::Right ? size.x
                                                            : size.x * 0.5f;
    const Mat4& m = w->node().localToWorld();
    auto at = [&](float x, float y) {
      // Layout y grows downwards and world y upwards, hence the subtraction, which also centres
      // the text vertically on the node.
      return Vec3(m * Vec4((x - left) * scale, (size.y * 0.5f - y) * scale, 0.0f, 1.0f));
    };
    const size_t first = out.quads.size();
    for (const GlyphQuad& g : glyphs_) {
      // Starts a batch for the first glyph and at each change of texture. Comparing with `first`
      // keeps glyphs out of a batch that an earlier component added.
      if (out.quads.size() == first || out.quads.back().texture != g.texture)
        out.quads.push_back({g.texture, false, {}});
      AddQuad(out.quads.back().vertices, at(g.min.x, g.min.y), at(g.max.x, g.min.y),
              at(g.max.x, g.max.y), at(g.min.x, g.max.y), g.uvMin, g.uvMax, w->color(), w->color());
    }
    // All batches of one text share a distance, so the stable sort later keeps them in glyph
    // order.
    const float d = DistanceTo(out, Vec3(m[3]));
    for (size_t i = first; i < out.quads.size(); ++i)
      order_.push_back({d, TransparentItem::Kind::Quads, i});
  }
}

// The transparent pass, farthest first; neighbours that draw alike share a batch (one mesh
// and texture, or pictures with one texture and blend), drawn in the same order within it.
void RenderListBuilder::OrderTransparent(RenderList& out) {
  // Stable, so that entries at equal distances stay in the order they were added and do not swap
  // from frame to frame.
  std::stable_sort(order_.begin(), order_.end(),
                   [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
  for (const Entry& p : order_) {
    if (p.kind == TransparentItem::Kind::Quads) {
      QuadBatch& batch = out.quads[p.index];
      // Only the item just before may be joined, as reaching further back would change the drawing
      // order. Textures A, B, A from far to near stay three draws.
      if (!out.transparent.empty() && out.transparent.back().kind == TransparentItem::Kind::Quads) {
        QuadBatch& previous = out.quads[out.transparent.back().index];
        if (previous.texture == batch.texture && previous.additive == batch.additive) {
          previous.vertices.insert(previous.vertices.end(), batch.vertices.begin(),
                                   batch.vertices.end());
          // Emptied but not erased, because other entries still hold indices into out.quads.
          batch.vertices.clear();
          continue;
        }
      }
      // A batch that later ones join keeps this distance, that of its farthest member.
      out.transparent.push_back({p.kind, p.index, p.distance});
      continue;
    }
    const TransparentMesh& m = pendingTransparent_[p.index];
    // A mesh item and its batch are pushed together, so when the last item is a mesh, the last
    // batch is its own. The kind is tested first, which also ensures that back() has something to
    // return.
    const bool joins = !out.transparent.empty() &&
                       out.transparent.back().kind == TransparentItem::Kind::Mesh &&
                       out.transparentMeshes.back().texture == m.texture &&
                       out.transparentMeshes.back().mesh == m.mesh;
    if (!joins) {
      // The entry's index pointed into pendingTransparent_; the item needs the place of the batch
      // pushed next.
      out.transparent.push_back({p.kind, out.transparentMeshes.size(), p.distance});
      out.transparentMeshes.push_back({m.mesh, m.texture, {}});
    }
    out.transparentMeshes.back().instances.push_back(m.instance);
  }
}

}  // namespace engine
