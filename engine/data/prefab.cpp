/*
 * Keeps a template as parsed JSON and builds a new object tree from it for each copy. Loading
 * parses the text and, when an engine exists, makes one trial copy that is thrown away. Build and
 * TreeBuilder call each other when templates contain templates, so a nesting count and a set of
 * files in progress, both kept in the run's state, stop endless recursion.
 */
#include "engine/data/prefab.h"

#include <set>

#include "engine/core/check.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/run_state.h"
#include "engine/core/text_hash.h"
#include "engine/data/internal/tree_builder.h"
#include "engine/data/json_text.h"

namespace engine {

// Defined here so that prefab.h needs no JSON header; the destructor is in this file because
// unique_ptr needs the complete type to delete it.
struct Prefab::Impl {
  nlohmann::json root;
};

namespace {
// Templates being loaded or built right now, to refuse a template that contains itself.
struct TemplateBuild {
  std::set<std::string> files;
  int nesting = 0;
};
std::set<std::string>& InProgress() { return RunState<TemplateBuild>().files; }
constexpr int kMaxNesting = 32;
}  // namespace

Prefab::Prefab() : impl_(std::make_unique<Impl>()) {}
Prefab::~Prefab() = default;

bool Prefab::Parse(const std::string& text, const std::string& file, std::string& error) {
  file_ = file;
  nlohmann::json doc;
  if (!detail::ParseJson(text, file, doc, error)) return false;
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
    error = file + ": a template file is {\"object\": {...}} with one root object";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "object" && it.key() != "comment") {
      error = file + ": unknown key \"" + it.key() + "\" (known: object, comment)";
      return false;
    }
  // Reached only after all checks pass, so a failed parse leaves the earlier root and hash in
  // place.
  impl_->root = doc["object"];
  textHash_ = TextHash(text);
  return true;
}

GameObject* Prefab::Build(Node* parent, std::string& error,
                          std::unordered_map<std::string, GameObject*>* ids) const {
  int& nesting = RunState<TemplateBuild>().nesting;
  // The outermost build sees 0, so 32 builds may be open at once and the 33rd is refused.
  if (nesting >= kMaxNesting) {
    error = file_ + ": templates nest more than " + std::to_string(kMaxNesting) + " deep";
    return nullptr;
  }
  ++nesting;
  LoadContext ctx(file_);
  detail::TreeBuilder builder(ctx);
  GameObject* root = builder.Create(impl_->root, parent);
  const bool ok = root && builder.SetFields();
  --nesting;
  if (!ok) {
    error = ctx.error();
    builder.DiscardAll();
    return nullptr;
  }
  if (ids) *ids = ctx.ids();
  return root;
}

GameObject* Prefab::Instantiate(Node* parent) const {
  Engine& engine = Engine::Get();
  // Holds Awake back until the tree is complete with its fields set. EndDeferredAwake must follow
  // on failure too, then with an empty list.
  engine.BeginDeferredAwake();
  std::string error;
  GameObject* root = Build(parent, error);
  engine.EndDeferredAwake(root ? std::vector<GameObject*>{root} : std::vector<GameObject*>{});
  if (!root) Debug::Warn("data", error);
  return root;
}

GameObject* Prefab::Instantiate(const Vec3& position, const Quat& rotation, Node* parent) const {
  // A pose that is not finite keeps the template's own.
  ENGINE_CHECK_OR(detail::IsFinite(position) && detail::IsFinite(rotation), Instantiate(parent));
  Engine& engine = Engine::Get();
  engine.BeginDeferredAwake();
  std::string error;
  GameObject* root = Build(parent, error);
  // Set before the deferred Awake ends, so Awake already finds the copy at its final place.
  if (root) root->node().SetPose(position, rotation);
  engine.EndDeferredAwake(root ? std::vector<GameObject*>{root} : std::vector<GameObject*>{});
  if (!root) Debug::Warn("data", error);
  return root;
}

std::unique_ptr<Prefab> AssetTraits<Prefab>::Load(const std::string& spec, std::string& error) {
  // If A contains B and B contains A, the trial copy of A loads B, whose own trial copy asks for A
  // while A is still in the set.
  if (InProgress().count(spec)) {
    error = "the template \"" + spec + "\" contains itself";
    return nullptr;
  }
  std::string text;
  if (!Assets::ReadFile(spec, text, error)) return nullptr;
  auto prefab = std::make_unique<Prefab>();
  if (!prefab->Parse(text, spec, error)) return nullptr;
  // Check the whole template now, so that a bad one is reported with the scene that uses it
  // rather than when the game first copies it.
  if (Engine* engine = Engine::Current()) {
    InProgress().insert(spec);
    // Without this the trial copy would use up the budget of the scene being loaded, on top of the
    // real copy.
    detail::TreeBuilder::SeparateLoad own;
    engine->BeginDeferredAwake();
    GameObject* probe = prefab->Build(nullptr, error);
    if (probe) engine->DestroyImmediate(probe);
    engine->EndDeferredAwake({});
    // Erased before the failure return, or a later attempt would be refused as containing itself.
    InProgress().erase(spec);
    if (!probe) return nullptr;
  }
  return prefab;
}

}  // namespace engine
