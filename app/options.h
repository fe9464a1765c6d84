#pragma once
#include <string>

#include "engine/core/core.h"

/// Reads the command line into `options`; false with a one-line reason in `error`.
bool ParseOptions(int argc, char** argv, engine::RunOptions& options, std::string& error);
/// The usage text.
std::string Usage();
