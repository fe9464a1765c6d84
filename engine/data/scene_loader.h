#pragma once
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

/// Makes objects from scene files. A scene file is {"objects": [OBJECT, ...]}, an OBJECT being
///   {"id": "gm", "name": "...", "tag": "...", "layer": 0, "active": true,
///    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
///    "components": [{"type": "TypeName", "enabled": true, "field": value, ...}],
///    "children": [OBJECT, ...]}
/// or a template instance {"template": "tpl:templates/x.json", ...the same keys as overrides;
/// "layer" applies to the whole copy; "inner": {"INNER_ID": {"tag", "components", "children",
/// "set": {"Type": {fields}}, ...}} adds to or changes an object inside the copy}. References: "#id" an object, "#id/Type" a component,
/// "prefix:path" an asset. Every object is made first, then fields are set, then Awake and
/// OnEnable run in file order. A bad file leaves nothing behind and names the file, the object
/// path and the field.
class SceneLoader {
 public:
  /// Loads a scene file into `engine`; false with the message in `error`.
  static bool LoadFile(Engine& engine, const std::string& path, std::string& error);
  /// Loads a scene file into the current engine.
  static bool LoadFile(const std::string& path, std::string& error);
  /// Loads scene text into `engine`; `label` names it in messages. The new root objects go to
  /// `roots`.
  static bool LoadText(Engine& engine, const std::string& text, const std::string& label,
                       std::string& error, std::vector<GameObject*>* roots = nullptr);
  /// Loads scene text into the current engine.
  static bool LoadText(const std::string& text, const std::string& label, std::string& error,
                       std::vector<GameObject*>* roots = nullptr);
  /// The engine's scene-loading hook: loads and logs the message of a bad file.
  static bool EngineHook(Engine& engine, const std::string& path);
};

}  // namespace engine
