#pragma once
#include <string>
#include <variant>

namespace engine {

class GameObject;

/// The argument of an action called from data: none, an integer, a float, a true/false value,
/// a text or an object reference.
using ActionArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

enum class ArgKind { None, Int, Float, Bool, Text, Object };

const char* ArgKindName(ArgKind kind);

}  // namespace engine
