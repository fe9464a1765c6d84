// The GL driver's memory in a window without the game: the game's window of its default size
// and context, opened by the game's own shell, one shader program and one triangle, drawn for
// as many frames as the start screen's memory run. bench_game measures it beside the game as
// the least any windowed run of the game could take here.
#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "engine/platform/platform_shell.h"
#include "engine/render/render_surface.h"

namespace {
constexpr int kFrames = 240;

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 330 core
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.5, 0.0, 1.0); }
)";

GLuint Shader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}
}  // namespace

int main() {
  std::string error;
  const engine::WindowOptions window;
  std::unique_ptr<engine::PlatformShell> shell = engine::CreateSdlShell(window, error);
  if (!shell) {
    std::fprintf(stderr, "bench empty window: %s\n", error.c_str());
    return 1;
  }
  const GLuint program = glCreateProgram();
  const GLuint vertex = Shader(GL_VERTEX_SHADER, kVertex);
  const GLuint fragment = Shader(GL_FRAGMENT_SHADER, kFragment);
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    std::fprintf(stderr, "bench empty window: its shaders do not link\n");
    return 1;
  }
  GLuint vao = 0, buffer = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const float triangle[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glUseProgram(program);
  engine::RenderSurface* surface = shell->surface();
  for (int frame = 0; frame < kFrames; ++frame) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    surface->Present();
  }
  glDeleteBuffers(1, &buffer);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  return 0;
}
