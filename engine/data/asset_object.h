#pragma once
#include <functional>
#include <string>

#include "engine/data/data_value.h"
#include "engine/data/load_context.h"

namespace engine {

/// Reads one key of an asset file's object; false after `ctx.Fail` on a bad value or an unknown
/// key.
using AssetKeyReader =
    std::function<bool(const std::string& key, const DataValue& value, LoadContext& ctx)>;

/// Reads the text of an asset file that holds one JSON object (a material, a physics material):
/// every key but "comment" goes to `readKey` in the file's order, with `ctx` naming it. False with
/// `error` naming the file and the key at the first failure; a text that is not an object is
/// refused with `shape` ("a material is an object {...}") and the kind found.
bool ReadAssetObject(const std::string& text, const std::string& label, const std::string& shape,
                     const AssetKeyReader& readKey, std::string& error);

}  // namespace engine
