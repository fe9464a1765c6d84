/*
 * Keeps the project data in one ProjectState obtained from RunState: the parsed document, the
 * scene paths and the file name. Load starts by resetting all of it, and Scenes, Section and file
 * only read it, so they show what the latest Load left there.
 */
#include "engine/data/project.h"

#include <filesystem>

#include "engine/core/file_reader.h"
#include "engine/core/run_state.h"
#include "engine/data/json_text.h"

namespace engine {
namespace {
struct ProjectState {
  nlohmann::json doc = nlohmann::json::object();
  std::vector<std::string> scenes;
  std::string file;
};
ProjectState& State() { return RunState<ProjectState>(); }
}  // namespace

bool Project::Load(const std::string& assetsRoot, std::string& error) {
  ProjectState& s = State();
  s = ProjectState{};
  s.file = (std::filesystem::path(assetsRoot) / "project.json").string();
  std::error_code ec;
  // With `ec` given, a failed lookup does not throw but returns false, so it counts as a missing
  // file; `doc` then stays the empty object it starts as.
  if (!std::filesystem::exists(s.file, ec)) return true;
  std::string text;
  if (!ReadRegularFile(s.file, "the project file", kMaxDataFileBytes, text, error) ||
      !detail::ParseJson(text, s.file, s.doc, error))
    return false;
  if (!s.doc.is_object()) {
    error = s.file + ": project data is an object";
    return false;
  }
  if (auto it = s.doc.find("scenes"); it != s.doc.end()) {
    if (!it->is_array()) {
      error = s.file + ": scenes: expected a list of scene files";
      return false;
    }
    for (const auto& scene : *it) {
      if (!scene.is_string()) {
        error = s.file + ": scenes: expected scene files as texts";
        return false;
      }
      s.scenes.push_back((std::filesystem::path(assetsRoot) / scene.get<std::string>()).string());
    }
  }
  return true;
}

const std::vector<std::string>& Project::Scenes() { return State().scenes; }

DataValue Project::Section(const std::string& name) {
  auto it = State().doc.find(name);
  // The view is made from a pointer into `doc`, which the next Load replaces.
  return it == State().doc.end() ? DataValue() : DataValue(&*it);
}

const std::string& Project::file() { return State().file; }

}  // namespace engine
