#pragma once
#include <memory>
#include <string>

#include "engine/core/check.h"

namespace engine {

/// A shared asset loaded from the assets folder (a material, a clip, a sprite, a template...).
/// Assets live until Assets::Clear (the end of the program or of a test).
class Asset {
 public:
  virtual ~Asset() = default;
  /// The reference it was loaded by, e.g. "mat:materials/red.json".
  const std::string& ref() const { return ref_; }

 private:
  friend class Assets;
  std::string ref_;
};

/// How an asset type is named and loaded. Each module specialises it for its asset types:
///   static constexpr const char* kPrefix = "mat";
///   static std::unique_ptr<Material> Load(const std::string& spec, std::string& error);
/// `spec` is the text after "prefix:"; a loader that reads a file resolves it with
/// Assets::ResolvePath.
template <class T>
struct AssetTraits;

class Assets {
 public:
  /// The assets folder; relative asset paths are read from here.
  static void SetRoot(const std::string& root);
  static const std::string& Root();
  /// The full path of `relative` under the assets folder. Absolute paths, and paths that lead
  /// outside the folder (through ".." or a link), are refused with a message in `error`.
  static bool ResolvePath(const std::string& relative, std::string& absolute, std::string& error);
  /// Reads a whole file under the assets folder.
  static bool ReadFile(const std::string& relative, std::string& text, std::string& error);

  /// The asset named by `spec` (the part after "prefix:"), loaded once and shared.
  template <class T>
  static T* Get(const std::string& spec, std::string& error) {
    const std::string ref = std::string(AssetTraits<T>::kPrefix) + ":" + spec;
    if (Asset* a = Find(ref)) return dynamic_cast<T*>(a);
    std::unique_ptr<T> loaded = AssetTraits<T>::Load(spec, error);
    if (!loaded) return nullptr;
    T* raw = loaded.get();
    Store(ref, std::move(loaded));
    return raw;
  }
  /// Adds an asset made by code (tests, generated assets) under `ref`.
  static void Put(const std::string& ref, std::unique_ptr<Asset> asset) {
    ENGINE_CHECK(asset != nullptr);
    Store(ref, std::move(asset));
  }
  static Asset* Find(const std::string& ref);
  static void Clear();

 private:
  static void Store(const std::string& ref, std::unique_ptr<Asset> asset);
};

}  // namespace engine
