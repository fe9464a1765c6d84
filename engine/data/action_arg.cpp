/*
 * Names the argument kinds for messages and checks whether a value holds a given kind, by
 * switching over ArgKind.
 */
#include "engine/data/action_arg.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::Bool:
      return "a true/false value";
    case ArgKind::Text:
      return "a text";
    case ArgKind::Object:
      return "an object reference";
  }
  return "?";
}

}  // namespace engine

namespace engine {

// Tests the stored alternative exactly and converts nothing: an int 3 does not fit Float, and a
// null GameObject pointer still fits Object.
bool ArgFits(ArgKind kind, const ActionArg& arg) {
  switch (kind) {
    case ArgKind::None:
      return std::holds_alternative<std::monostate>(arg);
    case ArgKind::Int:
      return std::holds_alternative<int>(arg);
    case ArgKind::Float:
      return std::holds_alternative<float>(arg);
    case ArgKind::Bool:
      return std::holds_alternative<bool>(arg);
    case ArgKind::Text:
      return std::holds_alternative<std::string>(arg);
    case ArgKind::Object:
      return std::holds_alternative<GameObject*>(arg);
  }
  return false;
}

std::string ArgKindNames(const std::vector<ArgKind>& kinds) {
  std::string out;
  // The separator is added only once something is written, so one kind gives no comma and an empty
  // list gives an empty text.
  for (ArgKind k : kinds) out += (out.empty() ? "" : ", ") + std::string(ArgKindName(k));
  return out;
}

}  // namespace engine
