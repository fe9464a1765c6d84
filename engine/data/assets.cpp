/*
 * Turns asset references into shared objects and relative paths into files under the assets
 * folder. The root and the cache live in the run state, so each engine has its own. ReadFile goes
 * through ResolvePath, while Find and Store work on the cache by full reference.
 */
#include "engine/data/assets.h"

#include <filesystem>
#include <map>

#include "engine/core/file_reader.h"
#include "engine/core/quoted.h"
#include "engine/core/run_state.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
struct AssetState {
  std::string root = "assets";
  std::map<std::string, std::unique_ptr<Asset>> cache;
};
AssetState& State() { return RunState<AssetState>(); }
}  // namespace

// Assets already cached stay as they are; only later path lookups use the new root.
void Assets::SetRoot(const std::string& root) { State().root = root; }
const std::string& Assets::Root() { return State().root; }

bool Assets::ResolvePath(const std::string& relative, std::string& absolute, std::string& error) {
  if (relative.empty()) {
    error = "an empty asset path";
    return false;
  }
  const fs::path rel(relative);
  if (rel.is_absolute()) {
    error = "the asset path " + Quoted(relative) +
            " is absolute; asset paths are relative to the assets folder";
    return false;
  }
  std::error_code ec;
  // Links and ".." are resolved on both sides before comparing, even when the tail of the path
  // does not exist.
  const fs::path root = fs::weakly_canonical(fs::path(State().root), ec);
  const fs::path full = fs::weakly_canonical(root / rel, ec);
  auto r = root.begin();
  auto f = full.begin();
  // Compares whole path components, not text: with root /a/assets, the path /a/assets2/x fails at
  // the second name although the strings share a prefix.
  for (; r != root.end(); ++r, ++f) {
    if (f == full.end() || *r != *f) {
      error = "the asset path " + Quoted(relative) + " leads outside the assets folder";
      return false;
    }
  }
  if (!fs::exists(full, ec)) {
    error =
        "the asset " + Quoted(relative) + " is missing (looked for " + Quoted(full.string()) + ")";
    return false;
  }
  absolute = full.string();
  return true;
}

bool Assets::ReadFile(const std::string& relative, std::string& text, std::string& error) {
  std::string path;
  if (!ResolvePath(relative, path, error)) return false;
  return ReadRegularFile(path, "the asset", kMaxDataFileBytes, text, error);
}

Asset* Assets::Find(const std::string& ref) {
  auto it = State().cache.find(ref);
  return it == State().cache.end() ? nullptr : it->second.get();
}

void Assets::Store(const std::string& ref, std::unique_ptr<Asset> asset) {
  asset->ref_ = ref;
  // Storing under a ref already in use destroys the earlier asset, so pointers to it must no
  // longer be used.
  State().cache[ref] = std::move(asset);
}

void Assets::Clear() { State().cache.clear(); }

}  // namespace engine
