#pragma once
#include <optional>
#include <string>

namespace engine {

/// Whole files of the game's own saves, kept beside the stored settings (in the folder that
/// SettingsStore::Current() opened, so `--data-dir` moves them too). A write goes to a temporary
/// file that is then renamed over the old one: a crash leaves the old file or the new one, never
/// a mix. Names are plain file names (letters, digits, '_', '-', '.'; not starting with '.').
class SaveFile {
 public:
  /// The folder of the saves; empty while no stored settings were opened.
  static std::string Folder();
  /// Writes `bytes` as the file `name`; false with `error` saying why.
  static bool Write(const std::string& name, const std::string& bytes, std::string& error);
  /// The file's bytes; none when it is absent (`error` empty) or cannot be read (`error` says
  /// why).
  static std::optional<std::string> Read(const std::string& name, std::string& error);
};

}  // namespace engine
