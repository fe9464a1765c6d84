#pragma once
#include <string>
#include <vector>

#include "engine/data/data_value.h"

namespace engine {

/// Project data (assets/project.json): the build list of scenes by index, and sections that
/// engine modules read (the physics layers and collision matrix, ...).
class Project {
 public:
  /// Reads `assetsRoot`/project.json; false with `error` set. A missing file gives an empty
  /// project.
  static bool Load(const std::string& assetsRoot, std::string& error);
  /// Scene files by build index, as paths that can be opened.
  static const std::vector<std::string>& Scenes();
  /// A top-level section, or an invalid view.
  static DataValue Section(const std::string& name);
  static const std::string& file();
};

}  // namespace engine
