#pragma once
// Which collider pairs touch after each step, and which of them began touching in it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::internal {

struct ColliderRec;

class ContactTracker {
 public:
  /// One touching pair; `normal` points from b towards a.
  struct Touch {
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    btVector3 point{0.0f, 0.0f, 0.0f};
    btVector3 normal{0.0f, 1.0f, 0.0f};
  };

  /// Starts collecting the pairs of a step.
  void Begin() {
    current_.clear();
    touches_.clear();
  }
  /// A pair close after this step (`aId`, `bId`: the colliders' instance ids). `firm`: it
  /// touches; otherwise it is only near, which keeps a pair that touched going but starts none.
  void Add(uint64_t aId, uint64_t bId, const Touch& touch, bool firm);
  /// Ends the step: returns the pairs that touch now and did not after the previous step, in a
  /// fixed order (by the colliders' ids); valid until the next Finish.
  const std::vector<Touch>& Finish();
  /// Drops every pair of a collider that left the world, so that coming back counts again.
  void Forget(uint64_t colliderId);
  void Clear();
  int touching() const { return static_cast<int>(previous_.size()); }

 private:
  struct Key {
    uint64_t lo = 0, hi = 0;
    bool operator<(const Key& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool operator==(const Key& o) const { return lo == o.lo && hi == o.hi; }
  };
  // What the sort moves is kept small; the touches wait in the order added.
  struct Entry {
    Key key;
    uint32_t seq;  // in touches_
    bool firm;
  };
  std::vector<Entry> current_;
  std::vector<Touch> touches_;
  std::vector<Key> previous_;  // sorted
  // Kept from step to step, so that a step allocates nothing once they are large enough.
  std::vector<Key> now_;
  std::vector<Touch> began_;
};

}  // namespace engine::internal
