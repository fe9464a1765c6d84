#pragma once
// Parsing data text into JSON with messages that give the line and column. Internal to
// engine/data.
#include <nlohmann/json.hpp>
#include <string>

namespace engine::detail {

/// Parses `text`; on a syntax error returns false with "LABEL: line L, column C: ...".
bool ParseJson(const std::string& text, const std::string& label, nlohmann::json& out,
               std::string& error);

}  // namespace engine::detail
