/*
 * Parses data text and turns the JSON library's exceptions into a false return with a readable
 * message.
 */
#include "engine/data/json_text.h"

namespace engine::detail {

bool ParseJson(const std::string& text, const std::string& label, nlohmann::json& out,
               std::string& error) {
  try {
    out = nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    size_t line = 1, column = 1;
    const size_t end = e.byte == 0 ? 0 : std::min(text.size(), static_cast<size_t>(e.byte - 1));
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    const size_t cut = what.find("syntax error");
    if (cut != std::string::npos) what = what.substr(cut);
    error = label + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
            what;
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for any float ("1e400") and the like.
    std::string what = e.what();
    const size_t cut = what.find("] ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    error = label + ": " + what;
    return false;
  }
}

}  // namespace engine::detail
