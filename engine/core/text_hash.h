#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

/// A 32-bit FNV-1a hash of bytes: a cheap fingerprint of stored data and of text that changes
/// between versions of the game, never a guard against deliberate change.
constexpr uint32_t TextHash(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace engine
