#pragma once
#include <string>

namespace engine {

/// Loads libcurl on first use (only an HTTP collector needs it); false with `error` when it
/// cannot. Call before the first curl call; later calls are free.
bool LoadCurl(std::string& error);

}  // namespace engine
