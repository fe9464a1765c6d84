#pragma once
#include <string>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

/// The argument of an action called from data: none, an integer, a float, a true/false value,
/// a text or an object reference.
using ActionArg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

/// The arguments of one call, in the order the action declares them.
using ActionArgs = std::vector<ActionArg>;

enum class ArgKind { None, Int, Float, Bool, Text, Object };

/// "an integer", "a number", ... for messages.
const char* ArgKindName(ArgKind kind);
/// True when `arg` holds a value of `kind`.
bool ArgFits(ArgKind kind, const ActionArg& arg);
/// The kinds of a list of arguments for messages and listings: "a number, a number".
std::string ArgKindNames(const std::vector<ArgKind>& kinds);

}  // namespace engine
