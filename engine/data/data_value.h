#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// A read-only view of one value of a data file (a scene, a template, an asset description).
/// Keeps the JSON library out of the headers of the modules that read data.
class DataValue {
 public:
  DataValue() = default;
  /// `json` is a `const nlohmann::json*`; the value must outlive this view.
  explicit DataValue(const void* json) : json_(json) {}

  bool valid() const { return json_ != nullptr; }
  bool IsNull() const;
  bool IsBool() const;
  bool IsInteger() const;  // a number without a fraction
  /// An integer that a 64-bit signed integer holds (AsInt reads it unchanged).
  bool IsInt64() const;
  bool IsNumber() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;
  /// "a number", "a text", ... for messages.
  std::string KindName() const;

  bool AsBool() const;
  long long AsInt() const;
  double AsDouble() const;
  std::string AsString() const;

  size_t size() const;
  DataValue operator[](size_t index) const;
  /// The member `key` of an object, or an invalid view.
  DataValue Find(const std::string& key) const;
  std::vector<std::string> Keys() const;
  /// The value as compact JSON text.
  std::string Dump() const;
  const void* raw() const { return json_; }

 private:
  const void* json_ = nullptr;
};

}  // namespace engine
