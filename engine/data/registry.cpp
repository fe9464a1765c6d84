/*
 * Turns scene data into typed component fields and calls component actions by name, guided by the
 * type descriptions kept in one Registry. A field is loaded through FieldInfo::Read, whose stored
 * reader goes through the ReadValue template to the matching reader here; the number rule is then
 * checked on the stored value. Readers return false after handing the problem to ctx.Fail.
 * ReadEvent, ReadActionArgs and ReadRecord move the context's field path to the element at hand
 * and put it back on success. Types and records must be registered before data or calls that use
 * them, as lookups search only what was added.
 */
#include "engine/data/registry.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// The fields a scene file may set.
std::string Names(const std::vector<FieldInfo>& fields) {
  std::string out;
  // State fields are left out because this list goes into messages about what a file may set.
  for (const FieldInfo& f : fields)
    if (!f.state) out += (out.empty() ? "" : ", ") + f.name;
  return out.empty() ? "none" : out;
}
}  // namespace

bool NumberRule::Holds(double value) const {
  // The comparisons are negated so that NaN, for which every comparison is false, fails the rule.
  // With min 0, a value of 0 holds for AtLeast(0) but not for Positive().
  if (minExclusive ? !(value > min) : !(value >= min)) return false;
  return value <= max;
}

std::string NumberRule::Text() const {
  auto number = [](double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return std::string(buf);
  };
  // An infinite bound means the bound was not set, so it is left out of the text: Between(0, 1)
  // gives "from 0 to 1", Positive() gives "more than 0".
  const bool low = min > -std::numeric_limits<double>::infinity();
  const bool high = max < std::numeric_limits<double>::infinity();
  if (low && high) return "from " + number(min) + " to " + number(max);
  if (low) return (minExclusive ? "more than " : "at least ") + number(min);
  if (high) return "at most " + number(max);
  return "any number";
}

bool FieldInfo::Read(void* owner, const DataValue& v, LoadContext& ctx) const {
  // Refused before `read` runs, so the owner's value is untouched.
  if (state)
    return ctx.Fail(
        "this field is run-time state, set by the game as it runs; a scene file "
        "cannot set it");
  if (!read(owner, v, ctx)) return false;
  // The check looks at the member itself, after conversion to its own type, so a value that breaks
  // the rule has already been written to the owner when this returns false. `check` is null for
  // fields without numbers, and a rule without bounds is skipped.
  return !check || !rule.any() || check(owner, rule, ctx);
}

// State fields are found too, so a file that sets one gets the specific refusal of FieldInfo::Read
// and not an "unknown field" message. The pointer goes into `fields` and does not outlast a change
// to that vector.
const FieldInfo* ComponentType::FindField(const std::string& field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}
const ActionInfo* ComponentType::FindAction(const std::string& action) const {
  for (const ActionInfo& a : actions)
    if (a.name == action) return &a;
  return nullptr;
}
std::string ComponentType::FieldNames() const { return Names(fields); }
const FieldInfo* RecordType::FindField(const std::string& field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}
std::string RecordType::FieldNames() const { return Names(fields); }

Registry& Registry::Get() {
  // Built on the first call, so code that registers types during static initialization can use it
  // whatever the order of the source files.
  static Registry registry;
  return registry;
}

ComponentType& Registry::Add(std::unique_ptr<ComponentType> type) {
  // Taken before the move: the vector gets the pointer, while the ComponentType stays at its
  // address even when the vector grows. Register relies on this when it fills the type through the
  // returned reference, and so does the address of `name` passed on below.
  ComponentType& added = *type;
  types_.push_back(std::move(type));
  Component::RegisterTypeInfo(added.type, &added.name, added.executionOrder);
  return added;
}

// Names are compared exactly, and the type registered first wins if two share a name, since
// Register looks for duplicates by C++ type only.
const ComponentType* Registry::Find(const std::string& name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

// Matches the exact type: a class derived from a registered component is not found through its
// base.
const ComponentType* Registry::Find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

const RecordType* Registry::FindRecord(std::type_index type) const {
  for (const auto& r : records_)
    if (r->type == type) return r.get();
  return nullptr;
}

bool Registry::CallActionWithArgs(Component& target, const std::string& action,
                                  const ActionArgs& args, std::string* error) {
  // typeid of the reference gives the dynamic type, so the actions are those of the object's real
  // class and not of Component.
  const ComponentType* type = Get().Find(std::type_index(typeid(target)));
  const ActionInfo* info = type ? type->FindAction(action) : nullptr;
  if (!info) {
    if (error)
      *error = (type ? type->name : std::string("this component")) + " has no action " + action;
    return false;
  }
  // The count is compared first, which keeps `info->args[i]` within range in the loop. The check
  // must come before the call, because CallWithArgs unpacks each argument with std::get, which
  // throws when the kind is another.
  bool fits = args.size() == info->args.size();
  for (size_t i = 0; fits && i < args.size(); ++i) fits = ArgFits(info->args[i], args[i]);
  if (!fits) {
    if (error)
      *error = type->name + "." + action + " takes " +
               (info->args.empty() ? std::string("no argument") : ArgKindNames(info->args));
    return false;
  }
  info->call(target, args);
  return true;
}

bool Registry::CallAction(Component& target, const std::string& action, const ActionArg& arg,
                          std::string* error) {
  const ComponentType* type = Get().Find(std::type_index(typeid(target)));
  const ActionInfo* info = type ? type->FindAction(action) : nullptr;
  // Both an empty `arg` and an action without arguments lead to an empty list. An empty `arg` for
  // an action that takes an int therefore fails the count check in CallActionWithArgs, and an
  // unknown action is reported there as well.
  const bool none = std::holds_alternative<std::monostate>(arg) || (info && info->args.empty());
  return CallActionWithArgs(target, action, none ? ActionArgs{} : ActionArgs{arg}, error);
}

std::string Registry::Describe() const {
  std::string out =
      "A \"field\" is tuning, set by scene files; a \"state\" is run-time state, set by the game "
      "as it runs (reports and tests read it; a scene file that sets it is refused).\n";
  for (const auto& t : types_) {
    out += t->name + " (execution order " + std::to_string(t->executionOrder) + ")\n";
    // An int field "value" with default 1 and a Positive() rule is listed as "  field value: int =
    // 1 (more than 0)". Fields without a short default or a rule leave those parts out.
    for (const FieldInfo& f : t->fields)
      out += std::string(f.state ? "  state " : "  field ") + f.name + ": " + f.typeName +
             (f.defaultText.empty() ? "" : " = " + f.defaultText) +
             (f.rule.any() ? " (" + f.rule.Text() + ")" : "") + "\n";
    for (const FieldRule& r : t->rules) out += "  rule " + r.field + ": " + r.problem + "\n";
    for (std::type_index need : t->needs)
      out += "  needs " + Component::RegisteredName(need) + "\n";
    for (const ActionInfo& a : t->actions)
      out += "  action " + a.name + "(" + ArgKindNames(a.args) + ")\n";
  }
  return out;
}

// --- reading values ------------------------------------------------------------------------

namespace detail {

// Builds the path of a list element for messages: "points" and 2 give "points[2]".
std::string FieldPathAt(const std::string& base, size_t index) {
  return base + "[" + std::to_string(index) + "]";
}

bool ReadBool(const DataValue& v, bool& out, LoadContext& ctx) {
  if (!v.IsBool()) return ctx.Fail("expected true or false, found " + v.KindName());
  out = v.AsBool();
  return true;
}

// Both bounds are inclusive. ReadValue passes the limits of the member's type, so its cast
// afterwards loses nothing: an 8-bit unsigned field accepts 255 and refuses 256.
bool ReadInt(const DataValue& v, long long& out, long long lo, long long hi, LoadContext& ctx) {
  if (!v.IsInteger())
    return ctx.Fail("expected an integer, found " + v.KindName() +
                    (v.IsNumber() ? " with a fraction" : ""));
  const std::string range = " is out of range " + std::to_string(lo) + ".." + std::to_string(hi);
  // An integer that does not pass this test is printed from the data by Dump, since it must not go
  // through AsInt into a long long.
  if (!v.IsInt64()) return ctx.Fail("the integer " + v.Dump() + range);
  const long long i = v.AsInt();
  if (i < lo || i > hi) return ctx.Fail("the integer " + std::to_string(i) + range);
  out = i;
  return true;
}

bool ReadDouble(const DataValue& v, double& out, LoadContext& ctx) {
  if (!v.IsNumber()) return ctx.Fail("expected a number, found " + v.KindName());
  out = v.AsDouble();
  if (!std::isfinite(out)) return FailFloatRange(out, ctx);
  return true;
}

namespace {
// A number of the file as the float the engine keeps; false when it is not a finite float.
bool ReadFloat(const DataValue& v, float& out, LoadContext& ctx) {
  double d;
  if (!ReadDouble(v, d, ctx)) return false;
  // Checked again after narrowing: 1e39 is finite as a double but beyond the largest float.
  if (!std::isfinite(static_cast<float>(d))) return FailFloatRange(d, ctx);
  out = static_cast<float>(d);
  return true;
}
}  // namespace

// Takes the double and not the narrowed float, so the message shows the number of the file, such
// as 1e+39, and not "inf".
bool FailFloatRange(double value, LoadContext& ctx) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%g", value);
  return ctx.Fail(std::string("the number ") + buf +
                  " is out of range of a float (at most about 3.4e38)");
}

bool FailEnum(long long value, const std::string& known, LoadContext& ctx) {
  return ctx.Fail("the integer " + std::to_string(value) + " is not one of this field's values (" +
                  known + ")");
}

// Stops at the first number that breaks the rule: 1 and -2 under Positive() give "the value -2
// must be more than 0". An empty list passes.
bool CheckNumbers(const double* values, size_t n, const NumberRule& rule, LoadContext& ctx) {
  for (size_t i = 0; i < n; ++i) {
    if (rule.Holds(values[i])) continue;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", values[i]);
    return ctx.Fail(std::string("the value ") + buf + " must be " + rule.Text());
  }
  return true;
}

bool ReadText(const DataValue& v, std::string& out, LoadContext& ctx) {
  if (!v.IsString()) return ctx.Fail("expected a text, found " + v.KindName());
  out = v.AsString();
  return true;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// `out` must have room for `n` floats, and for four when `colour` is set, since both colour forms
// fill in the alpha. ReadValue sets `colour` only for Vec4. In the list form, elements before a
// bad one have already been written.
bool ReadFloats(const DataValue& v, float* out, int n, bool colour, LoadContext& ctx) {
  if (colour && v.IsString()) {
    // "#RRGGBB" or "#RRGGBBAA".
    const std::string s = v.AsString();
    // Only these two lengths pass, so the digits after '#' come in whole pairs and the loop below
    // never reads past the end.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return ctx.Fail("expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], found \"" +
                      s + "\"");
    // Alpha starts at 1 for the form without alpha digits.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = HexDigit(s[i + 1]);
      const int lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return ctx.Fail("\"" + s + "\" is not a hexadecimal colour");
      // Each pair is scaled from 0..255 to 0..1: "#FF8000" gives 1, 128/255 (about 0.502), 0 and
      // the default alpha 1. The pairs start at i = 0, 2, 4 and 6, so i / 2 is the channel.
      c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    for (int i = 0; i < 4; ++i) out[i] = c[i];
    return true;
  }
  // A colour may also be a list of three; its alpha is set after the loop.
  const bool colourRgb = colour && v.IsArray() && v.size() == 3;
  if (!v.IsArray() || (v.size() != static_cast<size_t>(n) && !colourRgb))
    return ctx.Fail("expected a list of " + std::to_string(n) + " numbers, found " +
                    (v.IsArray() ? "a list of " + std::to_string(v.size()) : v.KindName()));
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].IsNumber()) return ctx.Fail("expected numbers in the list, found " + v[i].KindName());
    if (!ReadFloat(v[i], out[i], ctx)) return false;
  }
  if (colourRgb) out[3] = 1.0f;
  return true;
}

bool ReadQuat(const DataValue& v, Quat& out, LoadContext& ctx) {
  float f[4] = {0, 0, 0, 1};
  if (v.IsArray() && v.size() == 4) {
    if (!ReadFloats(v, f, 4, false, ctx)) return false;
    // The file lists x, y, z, w, while the quaternion's constructor takes w first.
    const Quat q(f[3], f[0], f[1], f[2]);
    const float length = glm::length(q);
    // Written as a negation so that NaN is refused too. A length near zero would spoil the
    // division below, and very large components can overflow the length to infinity. [0, 0, 0, 2]
    // passes and becomes [0, 0, 0, 1].
    if (!(length > 1e-6f) || !std::isfinite(length))
      return ctx.Fail("a rotation quaternion [x, y, z, w] needs a length that is not zero");
    out = q / length;
    return true;
  }
  if (!v.IsArray() || v.size() != 3)
    return ctx.Fail(
        "expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], found " +
        v.KindName());
  if (!ReadFloats(v, f, 3, false, ctx)) return false;
  out = EulerDegrees(Vec3(f[0], f[1], f[2]));
  return true;
}

bool ReadObjectRef(const DataValue& v, GameObject*& out, LoadContext& ctx) {
  // Null is a valid reference and clears the field; a caller that needs an object must check for
  // it.
  if (v.IsNull()) {
    out = nullptr;
    return true;
  }
  if (!v.IsString() || v.AsString().empty() || v.AsString()[0] != '#')
    return ctx.Fail("expected an object reference \"#id\", found " +
                    (v.IsString() ? "\"" + v.AsString() + "\"" : v.KindName()));
  const std::string id = v.AsString().substr(1);
  // The object must already be known to the context, so objects have to be in place before the
  // references to them are read.
  GameObject* o = ctx.FindObject(id);
  if (!o) return ctx.Fail("the reference \"#" + id + "\" names no object of this file");
  out = o;
  return true;
}

bool ReadComponentRef(const DataValue& v, Component*& out, const std::type_info& want,
                      const std::function<bool(Component*)>& fits, LoadContext& ctx) {
  if (v.IsNull()) {
    out = nullptr;
    return true;
  }
  // `want` only supplies the name for messages; whether a component matches is decided by `fits`.
  const ComponentType* wanted = Registry::Get().Find(std::type_index(want));
  const std::string wantedName = wanted ? wanted->name : "component";
  if (!v.IsString() || v.AsString().empty() || v.AsString()[0] != '#')
    return ctx.Fail("expected a component reference \"#id/" + wantedName + "\", found " +
                    (v.IsString() ? "\"" + v.AsString() + "\"" : v.KindName()));
  const std::string text = v.AsString().substr(1);
  const size_t slash = text.find('/');
  // Without a slash, `slash` is npos and the whole text is the id. "#door/Gem" gives "door" and
  // "Gem"; "#door" gives "door" and an empty type name.
  const std::string id = text.substr(0, slash);
  const std::string typeName = slash == std::string::npos ? "" : text.substr(slash + 1);
  GameObject* o = ctx.FindObject(id);
  if (!o) return ctx.Fail("the reference \"#" + text + "\" names no object of this file");
  // The first component that fits wins, in the object's own order. A type name narrows the search
  // to components of exactly that name, which still have to pass `fits`.
  for (const auto& c : o->components()) {
    if (!typeName.empty() && c->typeName() != typeName) continue;
    if (fits(c.get())) {
      out = c.get();
      return true;
    }
  }
  // Told apart from the case below so that a misspelled type name is not reported as a component
  // the object lacks.
  if (!typeName.empty() && !Registry::Get().Find(typeName))
    return ctx.Fail("the reference \"#" + text + "\" names an unknown component type " + typeName);
  return ctx.Fail("the object \"#" + id + "\" has no " +
                  (typeName.empty() ? wantedName : typeName + " that is a " + wantedName));
}

namespace {
bool ReadActionArg(const DataValue& v, ArgKind kind, ActionArg& out, LoadContext& ctx) {
  // Each case stores exactly the C++ type that std::get asks for in CallWithArgs, hence the cast
  // from long long to int; a value stored as another alternative would make the call throw.
  switch (kind) {
    case ArgKind::None:
      if (v.valid() && !v.IsNull()) return ctx.Fail("this action takes no argument");
      out = std::monostate{};
      return true;
    case ArgKind::Int: {
      long long i;
      if (!ReadInt(v, i, INT32_MIN, INT32_MAX, ctx)) return false;
      out = static_cast<int>(i);
      return true;
    }
    case ArgKind::Float: {
      float f = 0.0f;
      if (!ReadFloat(v, f, ctx)) return false;
      out = f;
      return true;
    }
    case ArgKind::Bool: {
      bool b;
      if (!ReadBool(v, b, ctx)) return false;
      out = b;
      return true;
    }
    case ArgKind::Text: {
      std::string s;
      if (!ReadText(v, s, ctx)) return false;
      out = s;
      return true;
    }
    case ArgKind::Object: {
      GameObject* o = nullptr;
      if (!ReadObjectRef(v, o, ctx)) return false;
      out = o;
      return true;
    }
  }
  return false;
}

// A call's arguments: one under "arg" (for an action of one argument), or all of them as a
// list under "args".
bool ReadActionArgs(const DataValue& call, const ActionInfo& action, const std::string& typeName,
                    ActionArgs& out, LoadContext& ctx) {
  const DataValue one = call.Find("arg");
  const DataValue list = call.Find("args");
  // Kept because the path is moved to each argument below and must be restored for the caller.
  const std::string callPath = ctx.field();
  const std::string signature =
      typeName + "." + action.name + " takes " +
      (action.args.empty() ? std::string("no argument") : ArgKindNames(action.args));
  if (one.valid() && list.valid()) return ctx.Fail("a call gives \"arg\" or \"args\", not both");
  if (!list.valid()) {
    if (action.args.empty()) {
      if (one.valid() && !one.IsNull()) return ctx.Fail("this action takes no argument");
      return true;
    }
    // "arg" holds a single value, so an action with more arguments is only accepted with "args".
    if (action.args.size() > 1)
      return ctx.Fail(signature + ": give them as a list, \"args\": [...]");
    ActionArg arg;
    if (!ReadActionArg(one, action.args[0], arg, ctx)) return false;
    out.push_back(std::move(arg));
    return true;
  }
  ctx.SetField(callPath + ".args");
  if (!list.IsArray()) return ctx.Fail("expected a list of arguments, found " + list.KindName());
  // The counts must agree before the loop, which uses one index for both the given values and the
  // declared kinds.
  if (list.size() != action.args.size())
    return ctx.Fail(signature + ", found a list of " + std::to_string(list.size()));
  for (size_t i = 0; i < list.size(); ++i) {
    ctx.SetField(FieldPathAt(callPath + ".args", i));
    ActionArg arg;
    if (!ReadActionArg(list[i], action.args[i], arg, ctx)) return false;
    out.push_back(std::move(arg));
  }
  ctx.SetField(callPath);
  return true;
}
}  // namespace

// Calls are added to `out` as they are read, so those before a failing entry have already been
// added when this returns false. The action name and arguments are resolved here, at load, and not
// when the event fires.
bool ReadEvent(const DataValue& v, GameEvent& out, LoadContext& ctx) {
  if (!v.IsArray())
    return ctx.Fail(
        "expected a list of calls {\"target\": \"#id/Type\", \"action\": \"Name\"}, found " +
        v.KindName());
  const std::string base = ctx.field();
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string callPath = FieldPathAt(base, i);
    ctx.SetField(callPath);
    const DataValue call = v[i];
    if (!call.IsObject()) return ctx.Fail("expected a call object, found " + call.KindName());
    // Unknown keys are refused, so a misspelled "args" is reported instead of being silently
    // ignored.
    for (const std::string& key : call.Keys())
      if (key != "target" && key != "action" && key != "arg" && key != "args")
        return ctx.Fail("unknown key \"" + key + "\" in a call (known: target, action, arg, args)");
    Component* target = nullptr;
    // Any component fits here, so "#id" without a type name picks the object's first component.
    if (!ReadComponentRef(
            call.Find("target"), target, typeid(Component), [](Component*) { return true; }, ctx))
      return false;
    // ReadComponentRef accepts null, which a call cannot use.
    if (!target) return ctx.Fail("a call needs a target");
    const DataValue actionValue = call.Find("action");
    if (!actionValue.IsString()) return ctx.Fail("a call needs an action name");
    const ComponentType* type = Registry::Get().Find(std::type_index(typeid(*target)));
    const ActionInfo* action = type ? type->FindAction(actionValue.AsString()) : nullptr;
    if (!action) {
      std::string known;
      if (type)
        for (const ActionInfo& a : type->actions) known += (known.empty() ? "" : ", ") + a.name;
      return ctx.Fail((type ? type->name : std::string("the target")) + " has no action \"" +
                      actionValue.AsString() + "\" (known: " + (known.empty() ? "none" : known) +
                      ")");
    }
    ActionArgs args;
    if (!ReadActionArgs(call, *action, type->name, args, ctx)) return false;
    // The closure holds the target weakly, so the call does nothing once the component is gone. It
    // has its own copies of the function and the arguments, and can skip the ArgFits check because
    // ReadActionArgs already matched them to the action.
    Weak<Component> weak(target);
    auto fn = action->call;
    out.AddPersistentCall([weak, fn, args] {
      if (Component* c = weak.alive()) fn(*c, args);
    });
  }
  ctx.SetField(base);
  return true;
}

bool ReadCurve(const DataValue& v, AnimationCurve& out, LoadContext& ctx) {
  // [[time, value], ...] for a smooth curve, or [{"time", "value", "in", "out"}, ...].
  if (!v.IsArray()) return ctx.Fail("expected a list of keys, found " + v.KindName());
  std::vector<AnimationCurve::Key> keys;
  // One key in object form switches the whole curve to explicit slopes; list keys in the same
  // curve then keep the tangents a Key starts with.
  bool explicitSlopes = false;
  for (size_t i = 0; i < v.size(); ++i) {
    const DataValue k = v[i];
    AnimationCurve::Key key;
    if (k.IsArray() && k.size() == 2 && k[0].IsNumber() && k[1].IsNumber()) {
      if (!ReadFloat(k[0], key.time, ctx) || !ReadFloat(k[1], key.value, ctx)) return false;
    } else if (k.IsObject() && k.Find("time").IsNumber() && k.Find("value").IsNumber()) {
      explicitSlopes = true;
      if (!ReadFloat(k.Find("time"), key.time, ctx) || !ReadFloat(k.Find("value"), key.value, ctx))
        return false;
      // "in" and "out" are each optional; one left out keeps the Key's initial tangent.
      for (const auto& [name, slope] :
           {std::pair{"in", &key.inTangent}, std::pair{"out", &key.outTangent}})
        if (k.Find(name).valid() && !ReadFloat(k.Find(name), *slope, ctx)) return false;
    } else {
      return ctx.Fail("key " + std::to_string(i) +
                      " is not [time, value] nor {\"time\", \"value\"}");
    }
    keys.push_back(key);
  }
  out = explicitSlopes ? AnimationCurve(keys) : AnimationCurve::Smooth(keys);
  return true;
}

// `out` must point to an object of the C++ type named by `type`, as the fields write through the
// untyped pointer. Only keys present in the data are read, so other fields keep the values they
// had. Records nest, since a field of record type comes back here through ReadValue, with paths
// growing like "base.key".
bool ReadRecord(const DataValue& v, void* out, std::type_index type, LoadContext& ctx) {
  const RecordType* record = Registry::Get().FindRecord(type);
  if (!record) return ctx.Fail("this field's type is not registered for data");
  if (!v.IsObject())
    return ctx.Fail("expected a " + record->name + " object, found " + v.KindName());
  const std::string base = ctx.field();
  for (const std::string& key : v.Keys()) {
    const FieldInfo* f = record->FindField(key);
    ctx.SetField(base + "." + key);
    if (!f)
      return ctx.Fail("unknown field of " + record->name + " (known: " + record->FieldNames() +
                      ")");
    if (!f->Read(out, v.Find(key), ctx)) return false;
  }
  ctx.SetField(base);
  return true;
}

bool ReadAssetSpec(const DataValue& v, const char* prefix, std::string& spec, bool& isNull,
                   LoadContext& ctx) {
  // For null, `spec` is left alone, so the caller must look at `isNull` before using it.
  isNull = v.IsNull();
  if (isNull) return true;
  const std::string p = std::string(prefix) + ":";
  // A text shorter than the prefix simply compares unequal. With the prefix "mesh", "mesh:rock"
  // gives the spec "rock".
  if (!v.IsString() || v.AsString().compare(0, p.size(), p) != 0)
    return ctx.Fail("expected an asset reference \"" + p + "...\", found " +
                    (v.IsString() ? "\"" + v.AsString() + "\"" : v.KindName()));
  spec = v.AsString().substr(p.size());
  return true;
}

bool FailAsset(const std::string& error, LoadContext& ctx) { return ctx.Fail(error); }

}  // namespace detail
}  // namespace engine
