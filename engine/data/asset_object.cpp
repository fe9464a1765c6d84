/*
 * Parses an asset's text, insists on an object at the top, and hands its keys one by one to the
 * caller's reader, stopping at the first failure. Keys read before a failure have already reached
 * readKey, so the caller may hold a partly filled result.
 */
#include "engine/data/asset_object.h"

#include "engine/data/json_text.h"

namespace engine {

bool ReadAssetObject(const std::string& text, const std::string& label, const std::string& shape,
                     const AssetKeyReader& readKey, std::string& error) {
  nlohmann::json json;
  if (!detail::ParseJson(text, label, json, error)) return false;
  const DataValue root(&json);
  LoadContext ctx(label);
  if (!root.IsObject()) {
    ctx.Fail(shape + ", found " + root.KindName());
    error = ctx.error();
    return false;
  }
  for (const std::string& key : root.Keys()) {
    if (key == "comment") continue;
    ctx.SetField(key);
    if (!readKey(key, root.Find(key), ctx)) {
      error = ctx.error();
      return false;
    }
  }
  return true;
}

}  // namespace engine
