/*
 * Draws a frame's render list and interface batches through OpenGL 3.3 core or OpenGL ES 3.0 and
 * can read the result back as an image. Init must succeed on a current context first: it links
 * three programs and makes the meshes, vertex arrays and samplers kept in Impl. Draw then paints
 * sky, opaque meshes, transparent items and interface in that order, since each stage relies on
 * the depth and blend state set before it. Batches refill shared stream buffers, and textures are
 * uploaded on first use and again when their version changes.
 */
#include "engine/render/gl/gl_renderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL2
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "engine/render/internal/mip_level.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

// The only line that differs between OpenGL 3.3 core and OpenGL ES 3.0: the shaders are
// written for both.
constexpr const char* kDesktopVersionLine = "#version 330 core\n";
// Link puts the chosen line at the very start of the source, because GLSL accepts nothing but
// blanks and comments before #version.
constexpr const char* kEsVersionLine = "#version 300 es\n";

// Placed in both stages of the mesh and quad programs. ES fragment shaders have no default float
// precision, so the first line is required there. With fog from 10 to 50, a point 30 away keeps
// (50 - 30) / 40 = 0.5 of its colour. The max() avoids a division by zero when start and end are
// equal.
constexpr const char* kCommon = R"(
precision highp float;
uniform vec3 uCamera;
uniform vec4 uFog;       // start, end, on (1 or 0), unused
uniform vec3 uFogColor;
// How much of a surface's own colour is left at `world` (1 near, 0 past the fog's end).
float FogKeep(vec3 world) {
  if (uFog.z < 0.5) return 1.0;
  float d = distance(world, uCamera);
  return clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
}
)";

// The mat4 at location 3 takes locations 3 to 6, which is why the colour sits at 7; UploadMeshes
// must use the same numbers. The normal shortcut holds for matrices without shear: with a scale of
// 2 along x, a normal x of 1 becomes 2 * (1 / 4) = 0.5, the inverse scale. The result is not unit
// length, so the fragment shader normalises it.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;  // scale xy, offset zw
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  mat3 m = mat3(aModel);
  // The inverse transpose of a rotation-and-scale matrix, without inverting it.
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / scale2);
  vWorld = world.xyz;
  vec2 uv = aUv * aUvTransform.xy + aUvTransform.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);  // images are stored top row first
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// uLightDirection is the way the light travels, hence the minus sign, and it must arrive with unit
// length as only the normal is normalised here. Fog changes the colour but leaves alpha alone, so
// a transparent mesh stays as transparent in the distance.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  fragColor = vec4(mix(uFogColor, lit, FogKeep(vWorld)), base.a);
}
)";

// Positions are already in world space, so they serve directly for the fog distance and there is
// no model matrix.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uAdditive must agree with the blend function chosen in DrawQuadBatch. Mixing an additive picture
// towards the fog colour would add that colour on top of a background that may already have it, so
// its light is scaled down to zero instead.
constexpr const char* kQuadFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAdditive;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  float keep = FogKeep(vWorld);
  // Added light fades out in fog; blended pictures take the fog's colour.
  vec3 rgb = uAdditive > 0.5 ? c.rgb * keep : mix(uFogColor, c.rgb, keep);
  fragColor = vec4(rgb, c.a);
}
)";

// Maps pixels to clip space and turns y over: on an 800 x 600 screen, (400, 150) becomes (0, 0.5).
// Depth is a constant 0, so the order of drawing alone decides what is on top.
constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec2 aPosition;  // window pixels, origin top left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Uploads RGBA8 pixels with every smaller level. Made here rather than by glGenerateMipmap: a
// software GL driver draws the levels with a shader it must first compile, which was the
// largest single cost of a window's first frame.
void UploadWithMipmaps(int width, int height, const uint8_t* rgba) {
  // Writes to whichever texture the caller has bound to GL_TEXTURE_2D.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  std::vector<uint8_t> above(rgba, rgba + static_cast<size_t>(width) * height * 4), below;
  // Runs until the 1 x 1 level has been uploaded; a 4 x 2 image gets 2 x 1 and 1 x 1 besides level
  // 0. The samplers use a mipmap filter, and a texture with a gap in its chain counts as
  // incomplete and does not show its picture.
  for (int level = 1; width > 1 || height > 1; ++level) {
    NextMipLevel(above, width, height, below);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 below.data());
    // The level just made becomes the source of the next one, and the old source's storage is
    // reused for the result.
    above.swap(below);
  }
}

// Compiles one stage and stores its id in `shader`. On failure it returns false with the driver's
// log in `error`.
bool Compile(GLenum kind, const std::string& source, GLuint& shader, std::string& error) {
  shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return true;
  // Zero-filled, so it is a valid empty string even if the driver writes no log. A longer log is
  // cut to 2047 characters and the terminator.
  std::array<char, 2048> log{};
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("render: a shader does not compile: ") + log.data();
  return false;
}

// A linked program with its uniform locations looked up by name once and then remembered. Uniforms
// are set as p["uName"] while the program is in use.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint operator[](const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    // A uniform the driver dropped as unused gives -1. That is stored as well, and glUniform calls
    // silently ignore it.
    return locations[name] = glGetUniformLocation(id, name);
  }
};

// Builds a program from two shader bodies that carry no #version line of their own. `common` adds
// the fog code; without it only the float precision is declared, as for the flat program.
bool Link(Program& p, const char* versionLine, const char* vertex, const char* fragment,
          bool common, std::string& error) {
  GLuint vs = 0, fs = 0;
  const std::string prefix =
      std::string(versionLine) + (common ? kCommon : "precision highp float;\n");
  if (!Compile(GL_VERTEX_SHADER, prefix + vertex, vs, error) ||
      !Compile(GL_FRAGMENT_SHADER, prefix + fragment, fs, error))
    return false;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  // Both shaders are still attached, so this only marks them; GL frees them when the program is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (ok) return true;
  std::array<char, 2048> log{};
  glGetProgramInfoLog(p.id, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string("render: shaders do not link: ") + log.data();
  return false;
}

// The instance buffer is read as six vec4 attributes per object.
static_assert(sizeof(MeshInstance) == 6 * sizeof(Vec4), "MeshInstance must be six packed vec4s");

// Triangles sent to the driver before it is asked to start on them (glFlush). A software
// driver (Mesa's llvmpipe) holds every triangle of a frame binned in memory until the frame is
// flushed; a race frame's ragdolls are tens of thousands of triangles, which made the binned frame
// the largest single part of the driver's memory. A GPU driver takes the flushes as submissions.
constexpr size_t kTrianglesPerSubmit = 4096;

// The vertex array remembers the attribute layout and the index buffer, so drawing a mesh needs
// only `vao` and `indexCount`. The buffer ids are kept for deletion.
struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

// An `id` of 0 means nothing has been uploaded yet. `version` is the UiDrawList version the GL
// copy was made from.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
};

// The layout must match MakeVertexArray with a position size of 2: position at byte 0, uv at 8,
// four colour floats at 16.
struct FlatVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

}  // namespace

// Owns the GL objects. Its destructor calls GL, so the context they were made in must still be
// current when it runs.
struct GlRenderer::Impl {
  Program mesh, quad, flat;
  std::array<GpuMesh, kPrimitiveMeshCount> meshes{};
  GLuint instanceBuffer = 0;
  GLuint quadVao = 0, quadBuffer = 0;
  GLuint flatVao = 0, flatBuffer = 0;
  GLuint repeatSampler = 0, clampSampler = 0;
  std::unordered_map<TextureId, GpuTexture> textures;
  // Shared by DrawSky and the interface loop in Draw; each clears it before filling, and its
  // capacity carries over between batches and frames.
  std::vector<FlatVertex> flatScratch;
  size_t drawCalls = 0;
  size_t unsubmittedTriangles = 0;

  ~Impl() {
    // The mesh program is the first one Init links, so without it none of the objects below exist
    // and GL, perhaps with no usable context, is not called. After an Init that stopped later,
    // some ids are still 0, which the delete calls ignore.
    if (!mesh.id) return;
    for (GpuMesh& m : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &flatVao);
    glDeleteBuffers(1, &flatBuffer);
    glDeleteSamplers(1, &repeatSampler);
    glDeleteSamplers(1, &clampSampler);
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    glDeleteProgram(mesh.id);
    glDeleteProgram(quad.id);
    glDeleteProgram(flat.id);
  }

  void UploadMeshes() {
    // Made before the loop because every mesh's vertex array records this one buffer as the source
    // of its per-object attributes.
    glGenBuffers(1, &instanceBuffer);
    for (int i = 0; i < kPrimitiveMeshCount; ++i) {
      const MeshData& data = PrimitiveMeshData(static_cast<PrimitiveMesh>(i));
      std::vector<float> interleaved;
      interleaved.reserve(data.positions.size() * 8);
      for (size_t v = 0; v < data.positions.size(); ++v) {
        const Vec3 p = data.positions[v], n = data.normals[v];
        const Vec2 uv = data.uvs[v];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
      }
      GpuMesh& m = meshes[static_cast<size_t>(i)];
      glGenVertexArrays(1, &m.vao);
      // Bound before the attribute and index buffer calls, since those are recorded in the current
      // vertex array.
      glBindVertexArray(m.vao);
      glGenBuffers(1, &m.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                   interleaved.data(), GL_STATIC_DRAW);
      const GLsizei stride = 8 * sizeof(float);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(6 * sizeof(float)));
      // Per object: the model matrix's four columns, the colour and the texture transform.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      // Columns 0 to 3 are the matrix at locations 3 to 6; c = 4 is the colour at location 7, byte
      // 64, and c = 5 the texture transform at location 8, byte 80. The pointers store the
      // buffer's id, so DrawMeshBatch can refill the buffer without setting them again.
      for (GLuint c = 0; c < 6; ++c) {
        glEnableVertexAttribArray(3 + c);
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(c * sizeof(Vec4)));
        // Advances the attribute once per object instead of once per vertex.
        glVertexAttribDivisor(3 + c, 1);
      }
      glGenBuffers(1, &m.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
      m.indexCount = static_cast<GLsizei>(data.indices.size());
    }
    // Unbound so that a later index buffer binding cannot alter the last mesh's vertex array.
    glBindVertexArray(0);
  }

  // Makes a buffer and a vertex array for vertices laid out as position, uv, colour, all floats
  // and without gaps. With a position size of 3, uv starts at byte 12 and colour at byte 20. The
  // vertex struct's members must follow that order.
  static void MakeVertexArray(GLuint& vao, GLuint& buffer, int positionSize, GLsizei stride) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t uvAt = static_cast<size_t>(positionSize) * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uvAt));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(uvAt + 2 * sizeof(float)));
    glBindVertexArray(0);
  }

  // The GL texture of an interface texture id, uploaded again when its pixels changed.
  GLuint Texture(TextureId id) {
    // Creates an empty entry for an unseen id. If there are no pixels yet, its id stays 0 and the
    // next call tries again.
    GpuTexture& t = textures[id];
    const uint64_t version = UiDrawList::TextureVersion(id);
    if (t.id && t.version == version) return t.id;
    int w = 0, h = 0;
    const std::vector<uint8_t>* pixels = UiDrawList::TexturePixels(id, &w, &h);
    // An id without pixels borrows texture 0 for now. The test for 0 stops the recursion when
    // texture 0 itself has none.
    if (!pixels) return id == 0 ? 0 : Texture(0);
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadWithMipmaps(w, h, pixels->data());
    // Must come after the upload: `pixels` is read there, and glTexImage2D has taken its copy by
    // the time it returns.
    UiDrawList::ReleasePixels(id);
    t.version = version;
    return t.id;
  }

  // Binds to unit 0, the unit the uTexture uniforms are set to. The sampler overrides the
  // texture's own wrap and filter settings, so the same texture can repeat on a mesh and be
  // clamped on a quad.
  void BindTexture(TextureId id, bool repeat) {
    glActiveTexture(GL_TEXTURE0);
    // Texture() may bind other textures while uploading, but as an argument it finishes before
    // this bind takes effect.
    glBindTexture(GL_TEXTURE_2D, Texture(id));
    glBindSampler(0, repeat ? repeatSampler : clampSampler);
  }

  // Leaves `p` in use, which glUniform calls need; Draw relies on this to set the light uniforms
  // straight after.
  void SetFrameUniforms(Program& p, const FrameSetup& f, const Mat4& viewProjection) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p["uViewProjection"], 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(p["uCamera"], 1, &f.cameraPosition.x);
    glUniform4f(p["uFog"], f.fogStart, f.fogEnd, f.fog ? 1.0f : 0.0f, 0.0f);
    glUniform3fv(p["uFogColor"], 1, &f.fogColor.x);
    glUniform1i(p["uTexture"], 0);
  }

  // Draws all objects of a batch in one instanced call. The mesh program must already be in use
  // with its frame uniforms set.
  void DrawMeshBatch(const MeshBatch& b) {
    if (b.instances.empty()) return;
    BindTexture(b.texture, true);
    const GpuMesh& g = meshes[static_cast<size_t>(b.mesh)];
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Replaces the whole store instead of writing into it, so earlier draws that the driver has
    // not finished keep the data they were given.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(b.instances.size() * sizeof(MeshInstance)),
                 b.instances.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    // A mesh of 36 indices drawn 100 times counts as 12 * 100 = 1200 triangles.
    Drew(static_cast<size_t>(g.indexCount / 3) * b.instances.size());
  }

  // Counts a draw call of `triangles` and submits the work once enough is waiting.
  void Drew(size_t triangles) {
    ++drawCalls;
    unsubmittedTriangles += triangles;
    // Four batches of 1200 triangles reach 4800, so the flush comes after the fourth and the count
    // returns to 0. One batch is never split, however large it is.
    if (unsubmittedTriangles < kTrianglesPerSubmit) return;
    glFlush();
    unsubmittedTriangles = 0;
  }

  // Needs the quad program in use. It sets the blend function for every batch, so Draw must put
  // the normal one back before a mesh follows.
  void DrawQuadBatch(const QuadBatch& b) {
    if (b.vertices.empty()) return;
    glUniform1f(quad["uAdditive"], b.additive ? 1.0f : 0.0f);
    if (b.additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    BindTexture(b.texture, false);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(QuadVertex)),
                 b.vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
    Drew(b.vertices.size() / 3);
  }

  // Needs the flat program in use with uScreen set. `v` is copied into the buffer, so the caller
  // may reuse its memory at once.
  void DrawFlat(TextureId texture, const FlatVertex* v, size_t count) {
    if (count == 0) return;
    BindTexture(texture, false);
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(FlatVertex)), v,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    Drew(count / 3);
  }

  // Bands between the sky's keys, from the top of the frame to the bottom.
  void DrawSky(const std::vector<Color>& keys, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    flatScratch.clear();
    // One key fills the frame as a single band, with the min() below giving it the same colour at
    // both ends. Three keys on a height of 600 make two bands, 0 to 300 and 300 to 600. `keys`
    // must not be empty, or the subtraction would wrap around; Draw checks that.
    const size_t bands = keys.size() == 1 ? 1 : keys.size() - 1;
    for (size_t i = 0; i < bands; ++i) {
      const Color top = keys[i], bottom = keys[std::min(i + 1, keys.size() - 1)];
      const float y0 = h * static_cast<float>(i) / static_cast<float>(bands);
      const float y1 = h * static_cast<float>(i + 1) / static_cast<float>(bands);
      const FlatVertex a{{0, y0}, {0, 0}, top}, b{{w, y0}, {0, 0}, top}, c{{w, y1}, {0, 0}, bottom},
          d{{0, y1}, {0, 0}, bottom};
      flatScratch.insert(flatScratch.end(), {a, b, c, a, c, d});
    }
    glUseProgram(flat.id);
    glUniform2f(flat["uScreen"], w, h);
    glUniform1i(flat["uTexture"], 0);
    DrawFlat(0, flatScratch.data(), flatScratch.size());
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because destroying `impl_` needs its destructor.
GlRenderer::~GlRenderer() = default;

// Must run with the context current. It returns false with the reason in `error`, and Draw may
// only be used after it has returned true.
bool GlRenderer::Init(std::string& error) {
#ifdef __EMSCRIPTEN__
  const bool es = true;  // WebGL2 is OpenGL ES 3.0
  const int version = 30;
#else
  const bool es = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
#endif
  // Versions are written as major * 10 + minor, so 3.3 is 33, and a context reporting 32 is named
  // as 3.2 in the message.
  if (version < (es ? 30 : 33)) {
    error = std::string("render: ") + (es ? "OpenGL ES 3.0" : "OpenGL 3.3") +
            " is needed, the context offers " + std::to_string(version / 10) + "." +
            std::to_string(version % 10);
    return false;
  }
  // Errors left by a context lost before this one was made are not this renderer's.
  while (glGetError() != GL_NO_ERROR) {
  }
  Impl& g = *impl_;
  const char* versionLine = es ? kEsVersionLine : kDesktopVersionLine;
  if (!Link(g.mesh, versionLine, kMeshVertex, kMeshFragment, true, error) ||
      !Link(g.quad, versionLine, kQuadVertex, kQuadFragment, true, error) ||
      !Link(g.flat, versionLine, kFlatVertex, kFlatFragment, false, error))
    return false;
  g.UploadMeshes();
  Impl::MakeVertexArray(g.quadVao, g.quadBuffer, 3, sizeof(QuadVertex));
  Impl::MakeVertexArray(g.flatVao, g.flatBuffer, 2, sizeof(FlatVertex));
  glGenSamplers(1, &g.repeatSampler);
  glGenSamplers(1, &g.clampSampler);
  for (GLuint s : {g.repeatSampler, g.clampSampler}) {
    const GLint wrap = s == g.repeatSampler ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  // GL keeps an error until it is asked for, so this single check covers the uploads and objects
  // made above.
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "render: setting up OpenGL failed (error " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

size_t GlRenderer::Draw(const RenderList& list, const std::vector<UiBatch>& ui,
                        const ViewportRect& viewport, int uiWidth, int uiHeight) {
  Impl& g = *impl_;
  g.drawCalls = 0;
  g.unsubmittedTriangles = 0;  // the last frame's rest went with its swap
  const FrameSetup& f = list.frame;
  // glClear obeys the depth mask, so the depth buffer would keep its old values if writing were
  // still off.
  glDepthMask(GL_TRUE);
  // The bars beside a letterboxed game are black; the game's own rectangle gets its clear colour.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(viewport.x, viewport.y, f.width, f.height);
  // The viewport does not limit glClear, but the scissor does. Without it the second clear would
  // paint over the black bars.
  glScissor(viewport.x, viewport.y, f.width, f.height);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With the test off depth is not written either, so everything drawn later covers the sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  if (!f.sky.empty()) g.DrawSky(f.sky, f.width, f.height);

  // Opaque: depth tested and written, back faces (wound counter-clockwise on screen) culled.
  const Mat4 viewProjection = f.projection * f.view;
  glEnable(GL_DEPTH_TEST);
  // Of two surfaces at exactly the same depth, the one drawn later shows.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  g.SetFrameUniforms(g.mesh, f, viewProjection);
  // These values stay with the mesh program, so the transparent pass can switch back to it without
  // setting them again.
  glUniform3fv(g.mesh["uLightDirection"], 1, &f.lightDirection.x);
  glUniform3fv(g.mesh["uLightColor"], 1, &f.lightColor.x);
  glUniform3fv(g.mesh["uAmbient"], 1, &f.ambient.x);
  for (const MeshBatch& b : list.opaque) g.DrawMeshBatch(b);

  // Transparent, farthest first: blended, depth tested but not written.
  glEnable(GL_BLEND);
  // The separate alpha factors keep an opaque target opaque: a source alpha of 0.5 over 1 gives
  // 0.5 + 1 * 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still hidden by opaque ones but do not hide each other, so blending
  // relies on the order of the list.
  glDepthMask(GL_FALSE);
  g.SetFrameUniforms(g.quad, f, viewProjection);
  // Starts as null so that the first item sets up its state whichever kind it is. After that,
  // state changes only when the kind does, which keeps the far-to-near order without needless
  // switches.
  const Program* current = nullptr;
  for (const TransparentItem& item : list.transparent) {
    if (item.kind == TransparentItem::Kind::Mesh) {
      if (current != &g.mesh) {
        glUseProgram(g.mesh.id);
        glEnable(GL_CULL_FACE);
        // A quad batch before this mesh may have left additive blending on.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        current = &g.mesh;
      }
      g.DrawMeshBatch(list.transparentMeshes[item.index]);
    } else {
      if (current != &g.quad) {
        glUseProgram(g.quad.id);
        // Quads are visible from both sides, so their winding does not matter.
        glDisable(GL_CULL_FACE);
        current = &g.quad;
      }
      g.DrawQuadBatch(list.quads[item.index]);
    }
  }

  // The interface, in window pixels, in the order it was added.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The last transparent quads may have been additive.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (!ui.empty()) {
    glUseProgram(g.flat.id);
    // Replaces the size set for the sky. The viewport is still the game's rectangle, so `uiWidth`
    // x `uiHeight` is stretched over it: with a `uiWidth` of 1280 and a frame 640 wide, x = 1280
    // lands on the right edge.
    glUniform2f(g.flat["uScreen"], static_cast<float>(uiWidth), static_cast<float>(uiHeight));
    glUniform1i(g.flat["uTexture"], 0);
    for (const UiBatch& b : ui) {
      g.flatScratch.clear();
      for (const UiVertex& v : b.vertices) g.flatScratch.push_back({v.position, v.uv, v.color});
      g.DrawFlat(b.texture, g.flatScratch.data(), g.flatScratch.size());
    }
  }
  // Depth writing and the scissor are put back so that later clears reach the whole window and its
  // depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  return g.drawCalls;
}

// Copies a rectangle of the back buffer into `out`, top row first. It must run before the buffers
// are swapped, as the back buffer's contents are undefined afterwards. `area` counts from the
// bottom left, as GL does, and `out` is untouched when false is returned.
bool GlRenderer::ReadPixels(const ViewportRect& area, ImagePixels& out) {
  const int width = area.width, height = area.height;
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(area.x, area.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.width = width;
  out.height = height;
  out.rgba.resize(raw.size());
  // Rows are copied in reverse: with a height of 3, output row 0 comes from raw row 2 and output
  // row 2 from raw row 0.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)  // GL's first row is the bottom one
    std::copy(raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)),
              raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - y)),
              out.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
  // The alpha left in the frame is a by-product of blending; saved as it is, it could make parts
  // of the picture see-through.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace engine
