#include "engine/data/action_arg.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::Bool: return "a true/false value";
    case ArgKind::Text: return "a text";
    case ArgKind::Object: return "an object reference";
  }
  return "?";
}

}  // namespace engine
