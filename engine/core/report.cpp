/*
 * Collects named values by section and renders them as indented JSON. Sections and keys live in
 * sorted maps, so the text does not depend on the order of the Set calls, and setting a key again
 * replaces its value.
 */
#include "engine/core/report.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        // Without the cast, bytes of 0x80 and above would count as negative where char is signed
        // and be escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string Text(const Report::Value& v) {
  if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(*d)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", *d);
    return buf;
  }
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return Quote(std::get<std::string>(v));
}
}  // namespace

void Report::Set(const std::string& section, const std::string& key, Value value) {
  sections_[section][key] = std::move(value);
}

std::string Report::ToJson() const {
  std::string out = "{";
  bool firstSection = true;
  for (const auto& [name, values] : sections_) {
    // The separator goes before an entry, not after it, so no comma trails the last one.
    out += firstSection ? "\n" : ",\n";
    firstSection = false;
    out += "  " + Quote(name) + ": {";
    bool first = true;
    for (const auto& [key, value] : values) {
      out += first ? "\n" : ",\n";
      first = false;
      out += "    " + Quote(key) + ": " + Text(value);
    }
    out += values.empty() ? "}" : "\n  }";
  }
  return out + (sections_.empty() ? "}\n" : "\n}\n");
}

}  // namespace engine
