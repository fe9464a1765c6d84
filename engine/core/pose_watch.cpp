/*
 * Keeps the nodes one watcher follows and the moved nodes it has yet to take. Each node stores its
 * own index into both lists, so entries leave without a search. Count maintains watchedBelow_ up
 * the parent chain, and watch_ stays set only while that count is above zero.
 */
#include "engine/core/pose_watch.h"

namespace engine {

PoseWatch::~PoseWatch() {
  // The slots are reset before the counts drop, because Count may call Unlist, which would
  // otherwise index the emptied moved_.
  for (Node* n : moved_)
    if (n) n->movedSlot_ = Node::kNoSlot;
  moved_.clear();
  for (Node* n : watched_) {
    n->watchSlot_ = Node::kNoSlot;
    Count(n, this, -1);
  }
}

bool PoseWatch::Watch(Node& node, uint32_t key) {
  if (node.watchSlot_ != Node::kNoSlot) return false;
  // The root's watch_ is set while anything in its tree is watched, so this walk also finds
  // another watch on a different branch.
  for (const Node* n = &node; n; n = n->parent_)
    if (n->watch_ && n->watch_ != this) return false;
  node.watchSlot_ = static_cast<uint32_t>(watched_.size());
  node.watchKey_ = key;
  watched_.push_back(&node);
  Count(&node, this, 1);
  return true;
}

void PoseWatch::Unwatch(Node& node) {
  if (node.watchSlot_ == Node::kNoSlot || node.watch_ != this) return;
  Forget(node);
  Count(&node, this, -1);
}

void PoseWatch::Settle(Node& node) {
  if (node.watch_ == this) Unlist(node);
}

std::optional<uint32_t> PoseWatch::KeyOf(const Node& node) const {
  if (node.watchSlot_ == Node::kNoSlot || node.watch_ != this) return std::nullopt;
  return node.watchKey_;
}

const std::vector<Node*>& PoseWatch::TakeMovedRoots() {
  taken_.clear();
  taken_.swap(moved_);
  // Closes the gaps that Unlist left: {A, null, C} becomes {A, C}.
  size_t kept = 0;
  for (Node* n : taken_)
    if (n) {
      n->movedSlot_ = Node::kNoSlot;
      taken_[kept++] = n;
    }
  taken_.resize(kept);
  return taken_;
}

void PoseWatch::List(Node& node) {
  node.movedSlot_ = static_cast<uint32_t>(moved_.size());
  moved_.push_back(&node);
}

void PoseWatch::Unlist(Node& node) {
  if (node.movedSlot_ == Node::kNoSlot) return;
  moved_[node.movedSlot_] = nullptr;
  node.movedSlot_ = Node::kNoSlot;
}

// The counts above are left to the caller: a node that goes away with its tree has no live
// ancestors to tell.
void PoseWatch::Forget(Node& node) {
  Unlist(node);
  if (node.watchSlot_ == Node::kNoSlot) return;
  // The last entry fills the gap: forgetting A in {A, B, C} leaves {C, B}. The node's own slot is
  // cleared last, since it may itself be that last entry.
  Node* last = watched_.back();
  watched_[node.watchSlot_] = last;
  last->watchSlot_ = node.watchSlot_;
  watched_.pop_back();
  node.watchSlot_ = Node::kNoSlot;
}

void PoseWatch::Count(Node* from, PoseWatch* watch, int64_t delta) {
  for (Node* n = from; n; n = n->parent_) {
    n->watchedBelow_ = static_cast<uint32_t>(static_cast<int64_t>(n->watchedBelow_) + delta);
    if (n->watchedBelow_ > 0) {
      n->watch_ = watch;
    } else if (n->watch_) {
      n->watch_->Unlist(*n);
      n->watch_ = nullptr;
    }
  }
}

}  // namespace engine
