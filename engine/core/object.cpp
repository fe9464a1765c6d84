/*
 * Numbers objects from 1 upwards and creates each one's life token.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
uint64_t nextId = 1;
}

Object::Object() : id_(nextId++), life_(std::make_shared<char>(0)) {}

}  // namespace engine
