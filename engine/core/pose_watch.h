#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/node.h"

namespace engine {

/// The nodes one watcher (the physics world) follows, and which of them may have moved since it
/// last asked: a node moved by code, or a node under one that moved. Moving a node with nothing
/// watched at or below it costs what it did before. A node is watched by one watch at most, and a
/// watch follows the nodes of one engine.
class PoseWatch {
 public:
  PoseWatch() = default;
  /// Stops watching every node.
  ~PoseWatch();
  PoseWatch(const PoseWatch&) = delete;
  PoseWatch& operator=(const PoseWatch&) = delete;

  /// Starts watching `node`, which the watcher knows by `key`; a node already watched (by this
  /// or another watch) is refused (returns false).
  bool Watch(Node& node, uint32_t key);
  /// Stops watching `node`; a node it does not watch is left alone.
  void Unwatch(Node& node);
  /// The watcher took the node's last move itself: it is not named for it. Only for a node
  /// whose watched nodes below are taken care of as well.
  void Settle(Node& node);
  /// The key this watch knows `node` by; none when it does not watch it.
  std::optional<uint32_t> KeyOf(const Node& node) const;
  /// How many nodes it watches.
  size_t watched() const { return watched_.size(); }

  /// Calls `changed(key)` for each watched node whose world pose may have changed since the last
  /// call (a node may be named more than once, in no set order), then forgets those changes.
  template <class F>
  void TakeChanged(F&& changed) {
    for (Node* moved : TakeMovedRoots()) WalkWatched(*moved, changed);
  }

 private:
  friend class Node;
  // The nodes moved since the last take that have watched nodes at or below them.
  const std::vector<Node*>& TakeMovedRoots();
  template <class F>
  void WalkWatched(Node& from, F& changed);
  void List(Node& node);
  void Unlist(Node& node);
  void Forget(Node& node);
  static void Count(Node* from, PoseWatch* watch, int64_t delta);

  std::vector<Node*> watched_;
  std::vector<Node*> moved_;  // null where a listed node went away
  std::vector<Node*> taken_;  // the last take's
  std::vector<Node*> walk_;
};

template <class F>
void PoseWatch::WalkWatched(Node& from, F& changed) {
  walk_.clear();
  walk_.push_back(&from);
  while (!walk_.empty()) {
    Node* n = walk_.back();
    walk_.pop_back();
    if (n->watchSlot_ != Node::kNoSlot) changed(n->watchKey_);
    for (Node* child : n->children_)
      if (child->watchedBelow_ > 0) walk_.push_back(child);
  }
}

}  // namespace engine
