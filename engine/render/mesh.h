#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// The primitive shapes a MeshRenderer draws. Each fits a unit box centred on its node: the box
/// 1x1x1, the sphere diameter 1, the capsule 1 wide and 2 high along y, the cylinder 1 wide and
/// 2 high along y, the plane 10x10 in xz facing +y, the quad 1x1 in xy facing -z (towards a
/// camera that looks along +z).
enum class PrimitiveMesh { Box = 0, Sphere, Capsule, Cylinder, Plane, Quad };
inline constexpr int kPrimitiveMeshCount = 6;

/// Vertices and triangles of one mesh: positions, normals and texture coordinates per vertex,
/// three indices per triangle (clockwise seen from the front, as in a left-handed frame).
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  /// Radius of the sphere around the origin that holds every vertex.
  float boundingRadius = 0.0f;
};

/// The shared geometry of a primitive, made on first use; lives until the program ends.
const MeshData& PrimitiveMeshData(PrimitiveMesh mesh);
/// "Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad".
const char* PrimitiveMeshName(PrimitiveMesh mesh);
/// The primitive with this name; false for an unknown name.
bool PrimitiveMeshFromName(const std::string& name, PrimitiveMesh& out);

}  // namespace engine
