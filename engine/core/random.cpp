/*
 * Forwards each static call to one RandomSequence held in the current run state, so the sequence
 * is made at first use, seeded from the clock until Seed is called.
 */
#include "engine/core/random.h"

#include "engine/core/random_sequence.h"
#include "engine/core/run_state.h"

namespace engine {
namespace {
struct SharedSequence {
  RandomSequence sequence;
};
RandomSequence& Shared() { return RunState<SharedSequence>().sequence; }
}  // namespace

void Random::Seed(uint64_t seed) { Shared().Seed(seed); }
int Random::Range(int a, int b) { return Shared().Range(a, b); }
float Random::Range(float a, float b) { return Shared().Range(a, b); }
float Random::Value() { return Shared().Value(); }
Vec3 Random::InsideUnitSphere() { return Shared().InsideUnitSphere(); }

}  // namespace engine
