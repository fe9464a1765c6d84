/*
 * Keeps a material's friction and bounciness within range, whether they come from code or from
 * JSON. The setters and the JSON reader share the two range checks but end differently: a setter
 * warns and keeps the old value, while a bad key makes the load return null with an error. An
 * accepted setter call raises the material's own version and the count shared by all materials;
 * reading JSON fills the fields directly and raises neither. Load fetches the text and hands it to
 * FromJson with the spec as the label for errors.
 */
#include "engine/physics/physics_material.h"

#include <cmath>
#include <cstdio>

#include "engine/core/debug.h"
#include "engine/data/asset_object.h"
#include "engine/data/registry.h"

namespace engine {
namespace {

// The range is 0 to 1e6, both ends included. It takes a double so that a value read from JSON is
// judged before it is narrowed to float.
bool FrictionOk(double f) { return std::isfinite(f) && f >= 0.0 && f <= 1e6; }
bool BouncinessOk(double b) { return std::isfinite(b) && b >= 0.0 && b <= 1.0; }

// %g drops trailing zeros, so 0.5 prints as "0.5" where std::to_string would give "0.500000".
std::string Number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

std::string PhysicsMaterial::Label() const {
  return ref().empty() ? std::string("made by code") : ref();
}

// Goes through the setters, so a refused argument leaves that field at its default: (-1, 0.3)
// gives friction 0.5 and bounciness 0.3. Two accepted arguments bring the version from 1 to 3.
PhysicsMaterial::PhysicsMaterial(float friction, float bounciness) {
  SetFriction(friction);
  SetBounciness(bounciness);
}

void PhysicsMaterial::SetFriction(float friction) {
  if (!FrictionOk(friction)) {
    Debug::Warn("physics", "physics material " + Label() + ": friction " + Number(friction) +
                               " is not a number from 0 up; kept " + Number(friction_));
    // Returns before Changed, so a refused value is not seen as a change. Setting the value
    // already held does count as one.
    return;
  }
  friction_ = friction;
  Changed();
}

void PhysicsMaterial::SetBounciness(float bounciness) {
  if (!BouncinessOk(bounciness)) {
    Debug::Warn("physics", "physics material " + Label() + ": bounciness " + Number(bounciness) +
                               " is not a number from 0 to 1; kept " + Number(bounciness_));
    return;
  }
  bounciness_ = bounciness;
  Changed();
}

void PhysicsMaterial::Changed() {
  ++version_;
  ++changes_;
}

std::unique_ptr<PhysicsMaterial> PhysicsMaterial::FromJson(const std::string& text,
                                                           const std::string& label,
                                                           std::string& error) {
  auto m = std::make_unique<PhysicsMaterial>();
  // Called with a key and its value; returning false makes the read fail. A key that never arrives
  // leaves the field at its default.
  const auto readKey = [&m](const std::string& key, const DataValue& v, LoadContext& ctx) {
    double value = 0.0;
    if (key == "friction") {
      if (!detail::ReadDouble(v, value, ctx)) return false;
      if (!FrictionOk(value))
        return ctx.Fail("friction " + Number(value) + " is not a number from 0 up");
      m->friction_ = static_cast<float>(value);
      return true;
    }
    if (key == "bounciness") {
      if (!detail::ReadDouble(v, value, ctx)) return false;
      if (!BouncinessOk(value))
        return ctx.Fail("bounciness " + Number(value) + " is not a number from 0 to 1");
      m->bounciness_ = static_cast<float>(value);
      return true;
    }
    return ctx.Fail("unknown key of a physics material (known: friction, bounciness)");
  };
  if (!ReadAssetObject(text, label,
                       "a physics material is an object {\"friction\": ..., \"bounciness\": ...}",
                       readKey, error))
    return nullptr;
  return m;
}

std::unique_ptr<PhysicsMaterial> AssetTraits<PhysicsMaterial>::Load(const std::string& spec,
                                                                    std::string& error) {
  std::string text;
  if (!Assets::ReadFile(spec, text, error)) return nullptr;
  return PhysicsMaterial::FromJson(text, spec, error);
}

}  // namespace engine
