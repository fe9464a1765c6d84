#include "engine/core/quoted.h"

#include <cstdio>

namespace engine {
namespace {
// Appends `c` to `out`, escaped when it is a control character (and, in a quote, when it is
// the quote mark or a backslash).
void AppendEscaped(std::string& out, unsigned char c, bool quoting) {
  switch (c) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    case '"':
    case '\\':
      if (quoting) out += '\\';
      out += static_cast<char>(c);
      return;
    default:
      break;
  }
  if (c < 0x20 || c == 0x7f) {
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02x", c);
    out += code;
    return;
  }
  out += static_cast<char>(c);
}

// `text` escaped, cut after `most` bytes (never inside a UTF-8 sequence).
std::string Escaped(const std::string& text, size_t most, bool quoting) {
  size_t end = text.size();
  if (end > most) {
    end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  std::string out;
  out.reserve(end + 2);
  for (size_t i = 0; i < end; ++i) AppendEscaped(out, static_cast<unsigned char>(text[i]), quoting);
  if (end < text.size()) {
    if (quoting) out += '"';
    out += "... (" + std::to_string(text.size()) + " bytes)";
  } else if (quoting) {
    out += '"';
  }
  return out;
}
}  // namespace

std::string Quoted(const std::string& text, size_t most) {
  return "\"" + Escaped(text, most, true);
}

std::string PrintableLine(const std::string& line, size_t most) {
  for (const char c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return Escaped(line, most, false);
  return line.size() > most ? Escaped(line, most, false) : line;
}

}  // namespace engine
