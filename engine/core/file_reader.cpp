/*
 * Loads a regular file into a string in three stages: open, a check of type and size, then a read
 * loop. The checks ask the open descriptor and not the path, so they describe the very file that
 * is read. Every failure fills `error` and returns false, with the descriptor closed if it was
 * opened.
 */
#include "engine/core/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {
std::string Describe(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return "not a regular file";
}

// Shifting by 20 divides by 1048576 and drops the remainder: 67108864 gives "64 MB".
std::string Megabytes(size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
}  // namespace

bool ReadRegularFile(const std::string& path, const char* what, size_t maxBytes, std::string& bytes,
                     std::string& error) {
  // Non-blocking, so that opening a pipe with no writer returns at once; the check below refuses
  // it before it is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + what + " cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": " + what + " is " + Describe(st) + ", not a file";
    ::close(fd);
    return false;
  }
  // A file of exactly maxBytes passes.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = path + ": " + what + " is " + std::to_string(st.st_size) +
            " bytes, over the limit of " + Megabytes(maxBytes);
    ::close(fd);
    return false;
  }
  // Until here `bytes` keeps the caller's content; a failure further down leaves in it what was
  // read so far.
  bytes.clear();
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no failure: the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": " + what + " cannot be read (" + std::strerror(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
      error = path + ": " + what + " grew over the limit of " + Megabytes(maxBytes) +
              " while it was read";
      ::close(fd);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace engine
