/*
 * Turns the contacts reported during a step into the list of pairs that began touching in it. Add
 * gathers contacts under an order-free key, and Finish sorts them, keeps one per pair and compares
 * them with the previous step's sorted keys.
 */
#include "engine/physics/internal/contact_tracker.h"

#include <algorithm>
#include <utility>

namespace engine::internal {

void ContactTracker::Add(uint64_t aId, uint64_t bId, const Touch& touch, bool firm) {
  if (aId == bId) return;
  Entry e;
  e.firm = firm;
  e.seq = static_cast<uint32_t>(touches_.size());
  touches_.push_back(touch);
  // The smaller id goes first, so (7, 3) and (3, 7) share one key; swapping the sides means
  // negating the normal, which must keep pointing from b to a.
  if (aId < bId) {
    e.key = {aId, bId};
  } else {
    e.key = {bId, aId};
    Touch& t = touches_.back();
    std::swap(t.a, t.b);
    t.normal = -t.normal;
  }
  current_.push_back(e);
}

const std::vector<ContactTracker::Touch>& ContactTracker::Finish() {
  // Firm entries first within a pair, then in the order added, so that a pair keeps its first
  // firm contact.
  std::sort(current_.begin(), current_.end(), [](const Entry& x, const Entry& y) {
    if (!(x.key == y.key)) return x.key < y.key;
    if (x.firm != y.firm) return x.firm;
    return x.seq < y.seq;
  });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Entry& x, const Entry& y) { return x.key == y.key; }),
                 current_.end());
  began_.clear();
  now_.clear();
  size_t p = 0;
  // Both lists ascend, so p only moves forward. A pair firm, then near, then firm again over three
  // steps is returned once, in the first.
  for (const Entry& e : current_) {
    while (p < previous_.size() && previous_[p] < e.key) ++p;
    const bool was = p < previous_.size() && previous_[p] == e.key;
    if (!was && !e.firm) continue;
    if (!was) began_.push_back(touches_[e.seq]);
    now_.push_back(e.key);
  }
  previous_.swap(now_);
  current_.clear();
  touches_.clear();
  return began_;
}

// remove_if keeps the remaining keys in order, which the walk in Finish relies on.
void ContactTracker::Forget(uint64_t colliderId) {
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                 [colliderId](const Key& k) {
                                   return k.lo == colliderId || k.hi == colliderId;
                                 }),
                  previous_.end());
}

void ContactTracker::Clear() {
  current_.clear();
  touches_.clear();
  previous_.clear();
}

}  // namespace engine::internal
