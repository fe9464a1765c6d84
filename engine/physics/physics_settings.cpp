/*
 * Turns the "physics" section of project data into settings and answers which layers collide. Read
 * fills a local copy that starts from the defaults and assigns it to the caller's object only on
 * success, so a failed read leaves that object as it was. It reads layers before ignoreCollisions
 * because the pairs may refer to layers by name. The collision matrix is changed through
 * SetCollide, which keeps it symmetric.
 */
#include "engine/physics/physics_settings.h"

#include <vector>

namespace engine {
namespace {

// The keys Read accepts. A new key belongs here, in the unknown-key message and in a reading block
// of its own. "comment" is accepted but its value is not looked at.
const char* const kKeys[] = {"comment",           "gravity",          "layers",
                             "ignoreCollisions",  "solverIterations", "substeps",
                             "queriesHitTriggers"};

// Builds messages such as "FILE: physics.gravity: expected [x, y, z]". It holds references to
// Read's arguments, so it must not outlive that call. Fail returns false so that a check can
// report and leave in one statement.
struct Reader {
  const std::string& file;
  std::string& error;
  bool Fail(const std::string& where, const std::string& problem) {
    error = file + ": physics." + where + ": " + problem;
    return false;
  }
};

// Lists the named layers for an error message, for example "Default (0), Player (9)"; unnamed
// slots are skipped.
std::string NamedLayers(const PhysicsSettings& s) {
  std::string out;
  for (size_t i = 0; i < s.layerNames.size(); ++i)
    if (!s.layerNames[i].empty())
      out += (out.empty() ? "" : ", ") + s.layerNames[i] + " (" + std::to_string(i) + ")";
  return out;
}

}  // namespace

// Row a holds one bit for each other layer. With row 3 at 0xfffffeff, bit 8 is clear, so
// Collide(3, 8) is false. A number outside 0 to 31 collides with nothing, and the test also keeps
// the index and the shift in range.
bool PhysicsSettings::Collide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (collisionMatrix[static_cast<size_t>(a)] >> b) & 1u;
}

// Writes the bit in both rows, since Collide looks at only one of them and must answer the same
// for (a, b) and (b, a). When a equals b the second write repeats the first. Numbers outside 0 to
// 31 are ignored.
void PhysicsSettings::SetCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int row, int column) {
    uint32_t& bits = collisionMatrix[static_cast<size_t>(row)];
    bits = collide ? bits | (1u << column) : bits & ~(1u << column);
  };
  set(a, b);
  set(b, a);
}

// An empty name finds nothing; without that test it would match the first unnamed slot, as unnamed
// layers are stored as "".
int PhysicsSettings::LayerNamed(const std::string& name) const {
  for (size_t i = 0; i < layerNames.size(); ++i)
    if (!name.empty() && layerNames[i] == name) return static_cast<int>(i);
  return -1;
}

// Long because it reads every key of the "physics" section in one place, each with its own
// check and message, as the section's documentation lists them.
bool PhysicsSettings::Read(const DataValue& section, const std::string& file, PhysicsSettings& out,
                           std::string& error) {
  Reader r{file, error};
  PhysicsSettings s;
  // A missing section is not an error: the caller gets plain defaults, replacing whatever `out`
  // held.
  if (!section.valid()) {
    out = s;
    return true;
  }
  if (!section.IsObject()) {
    error = file + ": physics: expected an object, found " + section.KindName();
    return false;
  }
  // Unknown keys are refused before any value is read, so a misspelt key is reported instead of
  // quietly leaving its default in force.
  for (const std::string& key : section.Keys()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known)
      return r.Fail(key,
                    "unknown key (known: comment, gravity, layers, ignoreCollisions, "
                    "solverIterations, substeps, queriesHitTriggers)");
  }

  if (DataValue g = section.Find("gravity"); g.valid()) {
    if (!g.IsArray() || g.size() != 3) return r.Fail("gravity", "expected [x, y, z]");
    for (size_t i = 0; i < 3; ++i) {
      if (!g[i].IsNumber()) return r.Fail("gravity", "expected numbers, found " + g[i].KindName());
      s.gravity[static_cast<int>(i)] = static_cast<float>(g[i].AsDouble());
    }
  }

  if (DataValue layers = section.Find("layers"); layers.valid()) {
    if (!layers.IsObject())
      return r.Fail("layers", "expected {\"Name\": number, ...}, found " + layers.KindName());
    for (const std::string& name : layers.Keys()) {
      const DataValue v = layers.Find(name);
      if (!v.IsInteger() || v.AsInt() < 0 || v.AsInt() > 31)
        return r.Fail("layers." + name, "a layer is a number from 0 to 31");
      const size_t layer = static_cast<size_t>(v.AsInt());
      // "Default" starts out on layer 0, so {"Default": 3} fails here unless an earlier key has
      // already given layer 0 another name.
      if (s.LayerNamed(name) >= 0 && s.LayerNamed(name) != static_cast<int>(layer))
        return r.Fail("layers." + name, "the name is given to two layers");
      if (layer != 0 || name != "Default") {
        for (std::string& other : s.layerNames)
          if (other == name) other.clear();
      }
      // Replaces whatever name the slot held, so {"Ground": 0} renames the default layer, and
      // "Default" then finds nothing.
      s.layerNames[layer] = name;
    }
  }

  if (DataValue ignore = section.Find("ignoreCollisions"); ignore.valid()) {
    if (!ignore.IsArray())
      return r.Fail("ignoreCollisions",
                    "expected a list of layer pairs, found " + ignore.KindName());
    for (size_t i = 0; i < ignore.size(); ++i) {
      const std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
      const DataValue pair = ignore[i];
      if (!pair.IsArray() || pair.size() != 2)
        return r.Fail(where, "expected a pair of layers, like [\"Player\", 16]");
      int layer[2];
      for (size_t k = 0; k < 2; ++k) {
        const DataValue v = pair[k];
        const std::string at = where + "[" + std::to_string(k) + "]";
        if (v.IsString()) {
          // Looks in the local copy, which already has this section's layers. A number needs no
          // name, so unnamed layers can be listed too.
          layer[k] = s.LayerNamed(v.AsString());
          if (layer[k] < 0)
            return r.Fail(
                at, "no layer is named \"" + v.AsString() + "\" (named: " + NamedLayers(s) + ")");
        } else if (v.IsInteger() && v.AsInt() >= 0 && v.AsInt() <= 31) {
          layer[k] = static_cast<int>(v.AsInt());
        } else {
          return r.Fail(at, "a layer is a name or a number from 0 to 31");
        }
      }
      // Pairs only ever switch collisions off, so repeating one changes nothing. A pair that gives
      // the same layer twice stops objects on that layer from touching each other.
      s.SetCollide(layer[0], layer[1], false);
    }
  }

  if (DataValue it = section.Find("solverIterations"); it.valid()) {
    if (!it.IsInteger() || it.AsInt() < 1 || it.AsInt() > 200)
      return r.Fail("solverIterations", "expected a whole number from 1 to 200");
    s.solverIterations = static_cast<int>(it.AsInt());
  }
  if (DataValue sub = section.Find("substeps"); sub.valid()) {
    // A value that is not an integer becomes 0, which is outside the allowed set, so the next test
    // refuses both kinds of mistake with one message.
    const long long n = sub.IsInteger() ? sub.AsInt() : 0;
    if (n != 1 && n != 2 && n != 4 && n != 8) return r.Fail("substeps", "expected 1, 2, 4 or 8");
    s.substeps = static_cast<int>(n);
  }
  if (DataValue q = section.Find("queriesHitTriggers"); q.valid()) {
    if (!q.IsBool()) return r.Fail("queriesHitTriggers", "expected true or false");
    s.queriesHitTriggers = q.AsBool();
  }
  // Reached only when every check has passed; this is what keeps a half-read section out of the
  // caller's settings.
  out = s;
  return true;
}

}  // namespace engine
