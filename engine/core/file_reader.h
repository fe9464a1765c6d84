#pragma once
#include <cstddef>
#include <string>

namespace engine {

/// The most bytes of a scene, template, project or other data file the game reads.
constexpr size_t kMaxDataFileBytes = 64u << 20;

/// Reads the whole file at `path` into `bytes` after checking, before a byte is read, that it is
/// a regular file of at most `maxBytes`. A folder, a device, a pipe or socket, or a larger file
/// is refused with one message naming the path and what it is (opening never waits on a pipe).
/// `what` names the file in the message ("the scene file").
bool ReadRegularFile(const std::string& path, const char* what, size_t maxBytes, std::string& bytes,
                     std::string& error);

}  // namespace engine
