#pragma once
// Small helpers the physics world's files share.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

#include "engine/core/node.h"
#include "engine/physics/internal/body_rec.h"
#include "engine/physics/internal/collider_rec.h"

namespace engine::internal {

/// The record behind a Bullet collision object, or null for objects that are not ours.
inline BodyRec* RecOf(const btCollisionObject* o) {
  return o ? static_cast<BodyRec*>(o->getUserPointer()) : nullptr;
}

/// The collider of a collision object that a contact or a hit names by child index.
inline ColliderRec* PartAt(const BodyRec* rec, int index) {
  if (!rec || rec->parts.empty()) return nullptr;
  if (rec->parts.size() == 1) return rec->parts[0];
  return index >= 0 && static_cast<size_t>(index) < rec->parts.size()
             ? rec->parts[static_cast<size_t>(index)]
             : nullptr;
}

/// How many ancestors the node has.
inline int Depth(const Node& node) {
  int d = 0;
  for (const Node* n = node.parent(); n; n = n->parent()) ++d;
  return d;
}

/// The node's ancestors, nearest first.
inline void TakeAncestors(const Node& node, std::vector<const Node*>& out) {
  out.clear();
  for (const Node* n = node.parent(); n; n = n->parent()) out.push_back(n);
}

/// Whether the node's ancestors are those of `ancestors`.
inline bool SameAncestors(const Node& node, const std::vector<const Node*>& ancestors) {
  size_t i = 0;
  for (const Node* n = node.parent(); n; n = n->parent(), ++i)
    if (i == ancestors.size() || ancestors[i] != n) return false;
  return i == ancestors.size();
}

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace engine::internal
