/*
 * Builds the vertices and triangles of the primitive shapes in code and hands out one shared copy
 * of each. PrimitiveMeshData calls Make on the first request for a shape; Make appends faces,
 * grids or fans to one MeshData and then passes the finished mesh to OrientTriangles. The builders
 * therefore need not agree on winding, only on normals that point outwards. Shape names are looked
 * up in both directions through one table that follows the enum's order.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends to the three vertex arrays together, so one index addresses position, normal and texture
// coordinate alike. The normal may have any length except zero, which cannot be normalised.
uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(glm::normalize(n));
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// A flat square face: centre c, outward normal n, half extents along u (right as seen from
// outside) and v (up as seen from outside).
void AddFace(MeshData& m, Vec3 c, Vec3 n, Vec3 v, float halfU, float halfV) {
  // n and v must be perpendicular unit vectors, or the half extents come out wrong. With n = (0,
  // 0, -1) and v = (0, 1, 0) this gives u = (1, 0, 0).
  const Vec3 u = glm::cross(n, v);
  const uint32_t tl = AddVertex(m, c - u * halfU + v * halfV, n, {0, 1});
  const uint32_t tr = AddVertex(m, c + u * halfU + v * halfV, n, {1, 1});
  const uint32_t br = AddVertex(m, c + u * halfU - v * halfV, n, {1, 0});
  const uint32_t bl = AddVertex(m, c - u * halfU - v * halfV, n, {0, 0});
  // Two triangles share the diagonal from tl to br. Each face has its own four vertices (24 for a
  // box), so normals are not shared across an edge and it stays sharp.
  m.indices.insert(m.indices.end(), {tl, tr, br, tl, br, bl});
}

// A grid of rows x columns quads over vertices laid out row after row.
void AddGrid(MeshData& m, uint32_t first, int rows, int columns) {
  // A row of quads needs one more vertex than it has columns. With 24 columns the stride is 25, so
  // the quad at r = 1, c = 2 has corners first + 27, 28, 52 and 53. The caller must have added
  // (rows + 1) * (columns + 1) vertices from `first` on.
  const uint32_t stride = static_cast<uint32_t>(columns + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
      const uint32_t b = a + 1, d = a + stride, e = d + 1;
      m.indices.insert(m.indices.end(), {a, b, e, a, e, d});
    }
}

// A sphere of radius r whose upper half is raised by `stretch` and lower half lowered by it,
// joined by a straight band (a capsule; 0 gives a sphere).
void AddRoundBody(MeshData& m, float r, float stretch) {
  const int rings = 8, segments = 24;  // rings per half
  for (int half = 0; half < 2; ++half) {
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    const float shift = half == 0 ? stretch : -stretch;
    for (int i = 0; i <= rings; ++i) {
      // Runs from 0 to pi over both halves: the upper ends at i = 8 with pi * 8 / 16, the equator,
      // and the lower begins there again. The equator needs two rows because the halves may be
      // shifted apart.
      const float lat = kPi * static_cast<float>(i + half * rings) / (2 * rings);  // 0 at the top
      const float y = std::cos(lat), ring = std::sin(lat);
      // The last column repeats the first one's position so that the texture's u can reach 1
      // instead of running back to 0 across the final quad.
      for (int j = 0; j <= segments; ++j) {
        const float lon = 2.0f * kPi * static_cast<float>(j) / segments;
        const Vec3 n{ring * std::cos(lon), y, ring * std::sin(lon)};
        AddVertex(m, n * r + Vec3(0, shift, 0), n,
                  {static_cast<float>(j) / segments, 0.5f + 0.5f * y});
      }
    }
    AddGrid(m, first, rings, segments);
  }
  // Without stretch the two equators coincide and a band would have no area.
  if (stretch > 0.0f) {
    const uint32_t band = static_cast<uint32_t>(m.positions.size());
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j <= segments; ++j) {
        const float lon = 2.0f * kPi * static_cast<float>(j) / segments;
        const Vec3 n{std::cos(lon), 0, std::sin(lon)};
        // The whole band takes v = 0.5, the value both halves have at their equators, so the
        // texture meets without a jump.
        AddVertex(m, n * r + Vec3(0, k == 0 ? stretch : -stretch, 0), n,
                  {static_cast<float>(j) / segments, 0.5f});
      }
    AddGrid(m, band, 1, segments);
  }
}

// The side and the two caps have separate rim vertices, since the normal points outwards on one
// and along y on the other.
void AddCylinder(MeshData& m, float r, float halfHeight) {
  const int segments = 24;
  const uint32_t side = static_cast<uint32_t>(m.positions.size());
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j <= segments; ++j) {
      const float lon = 2.0f * kPi * static_cast<float>(j) / segments;
      const Vec3 n{std::cos(lon), 0, std::sin(lon)};
      AddVertex(m, n * r + Vec3(0, k == 0 ? halfHeight : -halfHeight, 0), n,
                {static_cast<float>(j) / segments, k == 0 ? 1.0f : 0.0f});
    }
  AddGrid(m, side, 1, segments);
  for (int k = 0; k < 2; ++k) {
    const float y = k == 0 ? halfHeight : -halfHeight;
    const Vec3 n{0, k == 0 ? 1.0f : -1.0f, 0};
    const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
      const float lon = 2.0f * kPi * static_cast<float>(j) / segments;
      AddVertex(m, {r * std::cos(lon), y, r * std::sin(lon)}, n,
                {0.5f + 0.5f * std::cos(lon), 0.5f + 0.5f * std::sin(lon)});
      // The rim vertex just added has index centre + j + 1 and the one before it centre + j, so
      // the fan can start only at the second rim vertex.
      if (j > 0) m.indices.insert(m.indices.end(), {centre, centre + j, centre + j + 1});
    }
  }
}

// Every triangle wound clockwise as seen from the side its normals face (the front faces of a
// left-handed frame), whatever order the shape builder gave.
void OrientTriangles(MeshData& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    // Only the sign of the dot product below matters, so the sum is left unnormalised.
    const Vec3 n =
        m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    // The quad's first triangle has edges (1, 0, 0) and (1, -1, 0), whose cross product (0, 0, -1)
    // agrees with its normal, so it is kept. Triangles without area at the top of a sphere give 0
    // and are left alone.
    if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
  // Measured from the origin, not from the mesh's centre: about 1.118 for the cylinder, the root
  // of 0.5 squared plus 1 squared.
  for (const Vec3& p : m.positions) m.boundingRadius = std::max(m.boundingRadius, glm::length(p));
}

MeshData Make(PrimitiveMesh mesh) {
  MeshData m;
  switch (mesh) {
    case PrimitiveMesh::Box:
      AddFace(m, {0.5f, 0, 0}, {1, 0, 0}, kUp, 0.5f, 0.5f);
      AddFace(m, {-0.5f, 0, 0}, {-1, 0, 0}, kUp, 0.5f, 0.5f);
      AddFace(m, {0, 0, 0.5f}, {0, 0, 1}, kUp, 0.5f, 0.5f);
      AddFace(m, {0, 0, -0.5f}, {0, 0, -1}, kUp, 0.5f, 0.5f);
      // The top and bottom faces need another v than kUp, which is parallel to their normals and
      // would make u zero.
      AddFace(m, {0, 0.5f, 0}, {0, 1, 0}, kForward, 0.5f, 0.5f);
      AddFace(m, {0, -0.5f, 0}, {0, -1, 0}, -kForward, 0.5f, 0.5f);
      break;
    case PrimitiveMesh::Sphere:
      AddRoundBody(m, 0.5f, 0.0f);
      break;
    case PrimitiveMesh::Capsule:
      // Radius 0.5 plus stretch 0.5 puts the tips at y = 1 and -1.
      AddRoundBody(m, 0.5f, 0.5f);
      break;
    case PrimitiveMesh::Cylinder:
      AddCylinder(m, 0.5f, 1.0f);
      break;
    case PrimitiveMesh::Plane:
      AddFace(m, {0, 0, 0}, kUp, kForward, 5.0f, 5.0f);
      break;
    case PrimitiveMesh::Quad:
      AddFace(m, {0, 0, 0}, -kForward, kUp, 0.5f, 0.5f);
      break;
  }
  OrientTriangles(m);
  return m;
}

// Indexed by the enum's value, so a new shape must take the same place here as in PrimitiveMesh.
constexpr std::array<const char*, kPrimitiveMeshCount> kNames = {"Box",      "Sphere", "Capsule",
                                                                 "Cylinder", "Plane",  "Quad"};
}  // namespace

// A filled slot is never replaced, so callers may keep the reference. The enum value is used as an
// index without a range check.
const MeshData& PrimitiveMeshData(PrimitiveMesh mesh) {
  static std::array<std::unique_ptr<MeshData>, kPrimitiveMeshCount> made;
  auto& slot = made[static_cast<size_t>(mesh)];
  if (!slot) slot = std::make_unique<MeshData>(Make(mesh));
  return *slot;
}

const char* PrimitiveMeshName(PrimitiveMesh mesh) { return kNames[static_cast<size_t>(mesh)]; }

// The match is exact, including case, and `out` keeps its old value when nothing matches.
bool PrimitiveMeshFromName(const std::string& name, PrimitiveMesh& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) {
      out = static_cast<PrimitiveMesh>(i);
      return true;
    }
  return false;
}

}  // namespace engine
