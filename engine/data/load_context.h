#pragma once
#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;

/// What a load knows while it sets fields: where it is (for messages) and the objects by id.
/// Messages read "FILE: OBJECT/PATH: Type.field: problem".
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  void SetObjectPath(std::string path) {
    objectPath_ = [path = std::move(path)] { return path; };
  }
  /// Names the object the load is at by a function called only for a message: a deep object's
  /// path is as long as its depth, too long to build for every object.
  void SetObjectPath(std::function<std::string()> path) { objectPath_ = std::move(path); }
  void SetField(std::string field) { field_ = std::move(field); }
  const std::string& field() const { return field_; }

  void AddObject(const std::string& id, GameObject* object) { ids_[id] = object; }
  /// Every id of this file with its object.
  const std::unordered_map<std::string, GameObject*>& ids() const { return ids_; }
  /// The object with this id (without the leading '#'), or null.
  GameObject* FindObject(const std::string& id) const;

  /// Records the first error, with the place it happened; always returns false.
  bool Fail(const std::string& problem);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  /// A message for this place, without recording it.
  std::string Where() const;

 private:
  std::string file_;
  std::function<std::string()> objectPath_;
  std::string field_;
  std::string error_;
  std::unordered_map<std::string, GameObject*> ids_;
};

}  // namespace engine
