// Drawing preparation for a scene of 2,000 primitive objects of all six shapes with 8 materials:
// the CPU time to build a frame's render list, and the draw calls it takes (goal: at most 30).
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_measure.h"
#include "engine/render/render_module.h"
#include "engine/render/sky_gradient.h"

int main() {
  using namespace engine;
  RegisterRenderTypes();
  Engine engine;
  std::vector<std::unique_ptr<Material>> materials;
  for (int i = 0; i < 8; ++i)
    materials.push_back(std::make_unique<Material>(Color(0.1f * i, 0.5f, 1.0f - 0.1f * i, 1.0f)));

  GameObject* cameraObject = GameObject::Create("Camera");
  cameraObject->node().SetPosition({0, 12, -25});
  cameraObject->node().SetEulerAngles({20, 0, 0});
  Camera* camera = cameraObject->AddComponent<Camera>();
  cameraObject->AddComponent<SkyGradient>();

  const PrimitiveMesh meshes[] = {PrimitiveMesh::Box,     PrimitiveMesh::Sphere,
                                  PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                  PrimitiveMesh::Plane,   PrimitiveMesh::Quad};
  std::vector<GameObject*> objects;
  for (int i = 0; i < 2000; ++i) {
    GameObject* o = GameObject::Create("Prop");
    o->node().SetPosition(
        {static_cast<float>(i % 50) - 25.0f, 0.5f, 5.0f + static_cast<float>(i / 50) * 2.0f});
    o->node().SetEulerAngles({0, static_cast<float>(i * 7 % 360), 0});
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(meshes[(i / 8) % kPrimitiveMeshCount]);  // every shape with every material
    r->SetMaterial(materials[static_cast<size_t>(i % 8)].get());
    objects.push_back(o);
  }
  engine.Frame();  // wakes everything

  RenderPrepMeter meter;
  const int frames = 300;
  double total = 0.0;
  for (int f = 0; f < frames; ++f) {
    // A tenth of the props move each frame, as a level's moving parts would.
    for (size_t i = static_cast<size_t>(f % 10); i < objects.size(); i += 10)
      objects[i]->node().Translate({0, 0.001f, 0}, true);
    const auto start = std::chrono::steady_clock::now();
    meter.Prepare(*camera, 540, 960);
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const size_t drawCalls = meter.drawCalls();
  std::printf("bench render.prep_ms %.3f ms\n", total / frames);
  std::printf("bench render.draw_calls %zu calls\n", drawCalls);
  std::printf("bench render.instances %zu objects\n", meter.meshInstances());
  if (drawCalls > 30) {
    std::fprintf(stderr, "render: %zu draw calls for the scene, the goal is at most 30\n",
                 drawCalls);
    return 1;
  }
  return 0;
}
