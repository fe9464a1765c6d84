#pragma once
#include <map>
#include <string>
#include <variant>

namespace engine {

/// The run report written at exit (`--report`): sections of named values that the engine and
/// components fill in.
class Report {
 public:
  using Value = std::variant<long long, double, bool, std::string>;
  void Set(const std::string& section, const std::string& key, Value value);
  const std::map<std::string, std::map<std::string, Value>>& sections() const { return sections_; }
  /// The report as indented JSON text.
  std::string ToJson() const;

 private:
  std::map<std::string, std::map<std::string, Value>> sections_;
};

}  // namespace engine
