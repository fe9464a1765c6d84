/*
 * Turns a save name into a path beside the settings file, then reads or replaces that file whole.
 * Reading and writing share one name check, which runs before any path is built. The folder is
 * worked out anew on each call from the current settings store, so until that store has a path
 * both fail with an error.
 */
#include "engine/storage/save_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/storage/settings_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsPlainName(const std::string& name) {
  // Refusing a leading dot also rules out "." and "..", and '/' fails the character test below, so
  // "a/b" is refused.
  if (name.empty() || name[0] == '.' || name.size() > 128) return false;
  for (char c : name) {
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

// The path of `name` in the saves folder, or "" with `error` set.
std::string PathOf(const std::string& name, std::string& error) {
  if (!IsPlainName(name)) {
    error = "\"" + name + "\" is not a plain file name";
    return "";
  }
  const std::string folder = SaveFile::Folder();
  if (folder.empty()) {
    error = "no save folder is open";
    return "";
  }
  return (fs::path(folder) / name).string();
}

// In a browser the saves folder lives in memory until the page copies it to IndexedDB.
void AskForCopyToBrowserStorage() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.overheatSyncSaves) Module.overheatSyncSaves();
  });
#endif
}

}  // namespace

std::string SaveFile::Folder() {
  const std::string& settings = SettingsStore::Current().path();
  // "/data/settings.db" gives "/data". SettingsStore::Open sets its path before trying the file,
  // so this can be non-empty even after Open returned false.
  return settings.empty() ? std::string() : fs::path(settings).parent_path().string();
}

bool SaveFile::Write(const std::string& name, const std::string& bytes, std::string& error) {
  const std::string path = PathOf(name, error);
  if (path.empty()) return false;
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out so that a late failure shows in the check below, which also
    // catches a failed open.
    out.flush();
    if (!out) {
      error = "cannot write " + temporary;
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  // The stream's scope has ended, so the file is closed before it is renamed.
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    error = "cannot rename " + temporary + " to " + path + ": " + ec.message();
    std::remove(temporary.c_str());
    return false;
  }
  AskForCopyToBrowserStorage();
  return true;
}

std::optional<std::string> SaveFile::Read(const std::string& name, std::string& error) {
  // An empty error is how callers recognise an absent file, so old text must go.
  error.clear();
  const std::string path = PathOf(name, error);
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || !in.is_open()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  // An empty file gives an empty string, not nullopt.
  return bytes;
}

}  // namespace engine
