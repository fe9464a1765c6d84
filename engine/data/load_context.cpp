/*
 * Looks up objects by id and words a load's error with its place.
 */
#include "engine/data/load_context.h"

namespace engine {

GameObject* LoadContext::FindObject(const std::string& id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

std::string LoadContext::Where() const {
  std::string w = file_;
  const std::string object = objectPath_ ? objectPath_() : std::string();
  if (!object.empty()) w += ": " + object;
  if (!field_.empty()) w += ": " + field_;
  return w;
}

bool LoadContext::Fail(const std::string& problem) {
  // Later failures cannot replace the first, whose place is read now, before the context moves on.
  if (error_.empty()) error_ = Where() + ": " + problem;
  return false;
}

}  // namespace engine
