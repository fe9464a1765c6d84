/*
 * Builds the objects of a scene document inside an engine, all or nothing. The overloads without
 * an engine pass the current one, and a path is read to text first, so every load ends in the same
 * LoadText. That checks the document's shape, creates the whole tree, sets fields in a second pass
 * and then looks for missing singles. Awake stays deferred throughout, so each way out after
 * BeginDeferredAwake must also reach EndDeferredAwake.
 */
#include "engine/data/scene_loader.h"

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/file_reader.h"
#include "engine/core/single.h"
#include "engine/data/internal/scene_needs.h"
#include "engine/data/internal/tree_builder.h"
#include "engine/data/json_text.h"

namespace engine {
namespace {
// A level (a scene of the build list) that lacks a single its components need is refused; any
// other scene (a sample, a test's) is warned once per missing single, and its components' calls
// on it do nothing.
bool CheckNeeds(const Engine& engine, const std::string& label, std::string& error) {
  // The label has to equal the active scene's path: text loaded under another label while a level
  // is active only gets warnings.
  const bool level = engine.activeSceneBuildIndex() >= 0 && engine.activeScenePath() == label;
  for (const detail::MissingSingle& missing : detail::FindMissingSingles(engine)) {
    if (level)
      error += (error.empty() ? "" : "\n") + label + ": " + missing.line;
    else if (detail::MarkMissingSaid(missing.kind))
      Debug::LogWarning(label + ": " + missing.line + "; calls on it do nothing");
  }
  // The verdict is whether error is empty, so it must arrive empty: leftover text would refuse a
  // scene that lacks nothing.
  return error.empty();
}
}  // namespace

bool SceneLoader::LoadFile(const std::string& path, std::string& error) {
  return LoadFile(Engine::Get(), path, error);
}

bool SceneLoader::LoadText(const std::string& text, const std::string& label, std::string& error,
                           std::vector<GameObject*>* roots) {
  return LoadText(Engine::Get(), text, label, error, roots);
}

bool SceneLoader::LoadFile(Engine& engine, const std::string& path, std::string& error) {
  std::string text;
  if (!ReadRegularFile(path, "the scene file", kMaxDataFileBytes, text, error)) return false;
  return LoadText(engine, text, path, error);
}

bool SceneLoader::LoadText(Engine& engine, const std::string& text, const std::string& label,
                           std::string& error, std::vector<GameObject*>* roots) {
  nlohmann::json doc;
  if (!detail::ParseJson(text, label, doc, error)) return false;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error = label + ": a scene file is {\"objects\": [...]}";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment") {
      error = label + ": unknown key \"" + it.key() + "\" (known: objects, comment)";
      return false;
    }
  LoadContext ctx(label);
  detail::TreeBuilder builder(ctx);
  engine.BeginDeferredAwake();
  bool ok = true;
  for (const auto& entry : doc["objects"])
    if (!builder.Create(entry, nullptr)) {
      ok = false;
      break;
    }
  // Runs only once every object exists, so a "#id" can refer to an object later in the file.
  if (ok) ok = builder.SetFields();
  // Must come before CheckNeeds, which writes to error directly and would have its message
  // overwritten here.
  if (!ok) error = ctx.error();
  if (ok) ok = CheckNeeds(engine, label, error);
  if (!ok) {
    // Discards the partial tree while Awake is still deferred, then ends the deferral with an
    // empty list.
    builder.DiscardAll();
    engine.EndDeferredAwake({});
    return false;
  }
  const std::vector<GameObject*> made = builder.roots();
  engine.EndDeferredAwake(made);
  // Replaces what the caller's vector held; a failed load leaves it untouched.
  if (roots) *roots = made;
  return true;
}

bool SceneLoader::EngineHook(Engine& engine, const std::string& path) {
  std::string error;
  if (LoadFile(engine, path, error)) return true;
  Debug::LogError(error);
  return false;
}

}  // namespace engine
