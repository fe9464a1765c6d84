/*
 * Draws random numbers either from a sequence seeded with an object's path and the level, or from
 * engine::Random. The constructor makes that choice once, and an empty own_ stands for the shared
 * sequence.
 */
#include "game/camera/scenery_sequence.h"

#include <string>

#include "game/flow/level_manager.h"

namespace game {
namespace {

// FNV-1a: the same number for the same text in every build, unlike std::hash.
uint64_t Mix(uint64_t hash, const std::string& text) {
  for (const unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Walks up the parents and puts each name in front, as in "Root/Car/Wheel". Siblings with the same
// name share a path and so a seed.
std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Node* n = object.node().parent(); n; n = n->parent())
    path = n->gameObject()->name() + "/" + path;
  return path;
}

}  // namespace

// The "#" keeps name and number apart: without it, "Tree1" on level 2 and "Tree" on level 12 would
// both hash "Tree12".
uint64_t ScenerySequence::Seed(const engine::GameObject& object, int level) {
  return Mix(Mix(14695981039346656037ull, PathOf(object)), "#" + std::to_string(level));
}

ScenerySequence::ScenerySequence(const engine::GameObject& object, bool seedByLevel) {
  if (!seedByLevel) return;
  const int level = LevelManager::instance ? LevelManager::instance->GetCurrentLevel() : 0;
  own_.emplace(Seed(object, level));
}

int ScenerySequence::Range(int a, int b) {
  return own_ ? own_->Range(a, b) : engine::Random::Range(a, b);
}

float ScenerySequence::Range(float a, float b) {
  return own_ ? own_->Range(a, b) : engine::Random::Range(a, b);
}

}  // namespace game
