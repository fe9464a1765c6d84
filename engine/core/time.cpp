/*
 * Answers each query from the current engine. With none running, times, deltas and the frame count
 * read 0, the scale reads 1, the fixed-step flag is false and setting the scale does nothing, so
 * callers need no check of their own.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Current() ? Engine::Current()->deltaTime() : 0.0f; }
float Time::unscaledDeltaTime() {
  return Engine::Current() ? Engine::Current()->unscaledDeltaTime() : 0.0f;
}
double Time::time() { return Engine::Current() ? Engine::Current()->gameTime() : 0.0; }
double Time::realtimeSinceStartup() {
  return Engine::Current() ? Engine::Current()->realTime() : 0.0;
}
float Time::timeScale() { return Engine::Current() ? Engine::Current()->timeScale() : 1.0f; }
void Time::SetTimeScale(float scale) {
  if (Engine::Current()) Engine::Current()->SetTimeScale(scale);
}
long Time::frameCount() { return Engine::Current() ? Engine::Current()->frameCount() : 0; }
bool Time::inFixedTimeStep() { return Engine::Current() && Engine::Current()->inFixedStep(); }

}  // namespace engine
