#pragma once
#include <cstddef>
#include <string>

namespace engine {

/// The most bytes of a name or value that a message quotes.
constexpr size_t kQuotedBytes = 80;
/// The most bytes of one line of the log or the console.
constexpr size_t kLineBytes = 4096;

/// `text` in double quotes, for a message: control characters, quotes and backslashes escaped,
/// and cut after `most` bytes (at a character's start, followed by "..." and the full length in
/// bytes), so that no name or value read from a file can forge a log line or flood the console.
std::string Quoted(const std::string& text, size_t most = kQuotedBytes);
/// `line` as it reaches the console and the log file: control characters escaped (a line stays
/// one line), and cut after `most` bytes with the full length said.
std::string PrintableLine(const std::string& line, size_t most = kLineBytes);

}  // namespace engine
