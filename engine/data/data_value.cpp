/*
 * Answers questions about one JSON value and reads it out, casting the view's untyped pointer back
 * to the library's type at each call. The Is tests come first and the As readers lean on them: a
 * value of the wrong kind, or an empty view, reads as false, 0 or empty text instead of throwing.
 * Indexing and Find give new views into the same document, never copies, so lookups can be chained
 * and a miss at any step carries through as an empty view.
 */
#include "engine/data/data_value.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
const nlohmann::json& J(const void* p) { return *static_cast<const nlohmann::json*>(p); }
}  // namespace

bool DataValue::IsNull() const { return !json_ || J(json_).is_null(); }
bool DataValue::IsBool() const { return json_ && J(json_).is_boolean(); }
bool DataValue::IsInteger() const {
  if (!json_) return false;
  const auto& j = J(json_);
  // True for signed and unsigned integers alike. A float counts too when it has no fraction: 3.0
  // passes, 3.5 does not.
  if (j.is_number_integer()) return true;
  if (j.is_number_float()) {
    const double d = j.get<double>();
    return std::isfinite(d) && std::floor(d) == d;
  }
  return false;
}
bool DataValue::IsInt64() const {
  if (!IsInteger()) return false;
  const auto& j = J(json_);
  // Must come before the next test, which an unsigned number would also pass, whatever its size.
  if (j.is_number_unsigned()) return j.get<unsigned long long>() <= 9223372036854775807ull;
  if (j.is_number_integer()) return true;
  const double d = j.get<double>();
  // The upper limit is exclusive because a double holds 2^63 exactly but not 2^63 - 1.
  return d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}
bool DataValue::IsNumber() const { return json_ && J(json_).is_number(); }
bool DataValue::IsString() const { return json_ && J(json_).is_string(); }
bool DataValue::IsArray() const { return json_ && J(json_).is_array(); }
bool DataValue::IsObject() const { return json_ && J(json_).is_object(); }

std::string DataValue::KindName() const {
  if (!json_) return "nothing";
  const auto& j = J(json_);
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a true/false value";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_array()) return "a list";
  return "an object";
}

bool DataValue::AsBool() const { return IsBool() && J(json_).get<bool>(); }
long long DataValue::AsInt() const {
  if (!IsNumber()) return 0;
  const auto& j = J(json_);
  return j.is_number_integer() ? j.get<long long>() : static_cast<long long>(j.get<double>());
}
double DataValue::AsDouble() const { return IsNumber() ? J(json_).get<double>() : 0.0; }
std::string DataValue::AsString() const { return IsString() ? J(json_).get<std::string>() : ""; }

size_t DataValue::size() const {
  if (!json_) return 0;
  const auto& j = J(json_);
  return (j.is_array() || j.is_object()) ? j.size() : 0;
}

DataValue DataValue::operator[](size_t index) const {
  if (!IsArray() || index >= J(json_).size()) return DataValue();
  return DataValue(&J(json_)[index]);
}

DataValue DataValue::Find(const std::string& key) const {
  if (!IsObject()) return DataValue();
  const auto& j = J(json_);
  auto it = j.find(key);
  return it == j.end() ? DataValue() : DataValue(&*it);
}

std::vector<std::string> DataValue::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  // The library keeps an object's members sorted by key, so the names come in that order, not the
  // file's.
  for (auto it = J(json_).begin(); it != J(json_).end(); ++it) keys.push_back(it.key());
  return keys;
}

std::string DataValue::Dump() const { return json_ ? J(json_).dump() : ""; }

}  // namespace engine
