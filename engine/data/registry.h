#pragma once
// The component registry: each component type declares, in one place, its name, its execution
// order, its fields (name, type and construction default) and its actions. Scene data creates
// components and fills fields through it; buttons, events and animation clips call actions.
//
//   class Gem : public engine::Component {
//    public:
//     static void Describe(engine::TypeBuilder<Gem>& t) {
//       t.Field("value", &Gem::value).Action("Collect", &Gem::Collect);
//     }
//    private:
//     int value = 1;
//   };
//   engine::Registry::Get().Register<Gem>("Gem");
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/action_arg.h"
#include "engine/data/assets.h"
#include "engine/data/data_value.h"
#include "engine/data/enum_values.h"
#include "engine/data/load_context.h"

namespace engine {

/// What the numbers of a field loaded from data must hold (each element of a vector or list).
/// Stated where the type declares the field: `t.Field("radius", &Ball::radius).Positive();`
struct NumberRule {
  double min = -std::numeric_limits<double>::infinity();
  bool minExclusive = false;  // more than `min`, not equal to it
  double max = std::numeric_limits<double>::infinity();

  bool any() const {
    return min > -std::numeric_limits<double>::infinity() ||
           max < std::numeric_limits<double>::infinity();
  }
  bool Holds(double value) const;
  /// "at least 0", "more than 0", "from 0 to 1".
  std::string Text() const;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  /// Reads a data value into the field of `owner` (a pointer to the declaring type).
  std::function<bool(void* owner, const DataValue&, LoadContext&)> read;
  /// Checks the field of `owner` against `rule`; null for a field without numbers.
  std::function<bool(const void* owner, const NumberRule&, LoadContext&)> check;
  NumberRule rule;
  /// The construction default as text (empty where it has no short form).
  std::string defaultText;
  /// Run-time state: the component sets it in play, reports and tests read it, and a scene
  /// file that sets it is refused (tuning is every other field).
  bool state = false;

  /// Reads the value, then holds it to the field's rule; false (recorded in `ctx`) on a problem.
  bool Read(void* owner, const DataValue& v, LoadContext& ctx) const;
};

/// What a component's loaded fields must satisfy (scene data that leaves out what it needs).
struct FieldRule {
  std::string field;    // the field the message names
  std::string problem;  // what the message says
  std::function<bool(const void* owner)> holds;
};

struct ActionInfo {
  std::string name;
  /// The kinds of the arguments, in order (empty for an action without one).
  std::vector<ArgKind> args;
  /// Calls the action with arguments that fit `args` (Registry::CallActionWithArgs checks).
  std::function<void(Component&, const ActionArgs& args)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  int executionOrder = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::function<void*(Component*)> toOwner;
  std::vector<FieldInfo> fields;
  std::vector<ActionInfo> actions;
  std::vector<FieldRule> rules;
  /// Counts that would make a frame explode, refused at load: components of the types sharing
  /// `limitGroup` (its plural word, "colliders") at most `mostPerObject` on one object and
  /// `mostPerLoad` in one load, templates included (0: no limit).
  std::string limitGroup;
  int mostPerObject = 0;
  int mostPerLoad = 0;
  /// The single components (managers) this type reaches: a scene that has one of this type
  /// and none of those is said at its load (see Single).
  std::vector<std::type_index> needs;

  const FieldInfo* FindField(const std::string& field) const;
  const ActionInfo* FindAction(const std::string& action) const;
  std::string FieldNames() const;
};

struct RecordType {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(const std::string& field) const;
  std::string FieldNames() const;
};

template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;

class Registry {
 public:
  static Registry& Get();

  /// Registers component type T under `name`; T::Describe(TypeBuilder<T>&) declares the rest.
  /// A lower execution order starts earlier.
  template <class T>
  ComponentType& Register(const std::string& name, int executionOrder = 0);
  /// Registers a value record held by value in component fields; T::Describe(RecordBuilder<T>&).
  template <class T>
  RecordType& RegisterRecord(const std::string& name);

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index type) const;
  const RecordType* FindRecord(std::type_index type) const;
  const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

  /// Calls an action by name on a component; false (with a message) when it has none of that
  /// name or the arguments do not fit its own, in number and kind.
  static bool CallActionWithArgs(Component& target, const std::string& action,
                                 const ActionArgs& args, std::string* error = nullptr);
  /// The same for an action of no argument or one: an empty `arg` stands for no argument, and
  /// an action without arguments ignores what it is given.
  static bool CallAction(Component& target, const std::string& action, const ActionArg& arg,
                         std::string* error = nullptr);
  /// A text listing every type with its fields, defaults and actions.
  std::string Describe() const;

 private:
  ComponentType& Add(std::unique_ptr<ComponentType> type);
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::vector<std::unique_ptr<RecordType>> records_;
};

// --- reading values ------------------------------------------------------------------------

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsWeak : std::false_type {};
template <class T>
struct IsWeak<Weak<T>> : std::true_type {};

bool ReadBool(const DataValue& v, bool& out, LoadContext& ctx);
bool ReadInt(const DataValue& v, long long& out, long long lo, long long hi, LoadContext& ctx);
bool ReadDouble(const DataValue& v, double& out, LoadContext& ctx);
bool ReadText(const DataValue& v, std::string& out, LoadContext& ctx);
bool ReadFloats(const DataValue& v, float* out, int n, bool colour, LoadContext& ctx);
bool ReadQuat(const DataValue& v, Quat& out, LoadContext& ctx);
bool ReadObjectRef(const DataValue& v, GameObject*& out, LoadContext& ctx);
bool ReadComponentRef(const DataValue& v, Component*& out, const std::type_info& want,
                      const std::function<bool(Component*)>& fits, LoadContext& ctx);
bool ReadEvent(const DataValue& v, GameEvent& out, LoadContext& ctx);
bool ReadCurve(const DataValue& v, AnimationCurve& out, LoadContext& ctx);
bool ReadRecord(const DataValue& v, void* out, std::type_index type, LoadContext& ctx);
bool ReadAssetSpec(const DataValue& v, const char* prefix, std::string& spec, bool& isNull,
                   LoadContext& ctx);
bool FailAsset(const std::string& error, LoadContext& ctx);
bool FailEnum(long long value, const std::string& known, LoadContext& ctx);
bool FailFloatRange(double value, LoadContext& ctx);
bool CheckNumbers(const double* values, size_t n, const NumberRule& rule, LoadContext& ctx);
std::string FieldPathAt(const std::string& base, size_t index);

template <class A>
constexpr ArgKind ArgKindOf() {
  if constexpr (std::is_same_v<A, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<A, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<A, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<A, std::string>)
    return ArgKind::Text;
  else if constexpr (std::is_same_v<A, GameObject*>)
    return ArgKind::Object;
  else
    static_assert(sizeof(A) == 0, "actions take int, float, bool, text or an object");
}

template <class T, class... A, size_t... I>
void CallWithArgs(T& target, void (T::*method)(A...), const ActionArgs& args,
                  std::index_sequence<I...>) {
  (target.*method)(std::get<std::remove_cv_t<std::remove_reference_t<A>>>(args[I])...);
}
}  // namespace detail

/// Reads one data value into `out`, checking its type; on a problem records it in `ctx`. Long
/// because it is one compile-time branch per kind of field, which keeps the binding checked.
template <class M>
bool ReadValue(const DataValue& v, M& out, LoadContext& ctx) {
  using namespace detail;
  if constexpr (std::is_same_v<M, bool>) {
    return ReadBool(v, out, ctx);
  } else if constexpr (std::is_enum_v<M>) {
    long long i;
    if (!ReadInt(v, i, INT32_MIN, INT32_MAX, ctx)) return false;
    if (!EnumValues<M>::Has(i)) return FailEnum(i, EnumValues<M>::List(), ctx);
    out = static_cast<M>(i);
    return true;
  } else if constexpr (std::is_integral_v<M>) {
    long long i;
    if (!ReadInt(v, i, static_cast<long long>(std::numeric_limits<M>::min()),
                 static_cast<long long>(std::numeric_limits<M>::max()), ctx))
      return false;
    out = static_cast<M>(i);
    return true;
  } else if constexpr (std::is_floating_point_v<M>) {
    double d;
    if (!ReadDouble(v, d, ctx)) return false;
    if (!std::isfinite(static_cast<M>(d))) return FailFloatRange(d, ctx);
    out = static_cast<M>(d);
    return true;
  } else if constexpr (std::is_same_v<M, std::string>) {
    return ReadText(v, out, ctx);
  } else if constexpr (std::is_same_v<M, Vec2>) {
    return ReadFloats(v, &out.x, 2, false, ctx);
  } else if constexpr (std::is_same_v<M, Vec3>) {
    return ReadFloats(v, &out.x, 3, false, ctx);
  } else if constexpr (std::is_same_v<M, Vec4>) {
    return ReadFloats(v, &out.x, 4, true, ctx);
  } else if constexpr (std::is_same_v<M, Quat>) {
    return ReadQuat(v, out, ctx);
  } else if constexpr (std::is_same_v<M, GameObject*>) {
    return ReadObjectRef(v, out, ctx);
  } else if constexpr (std::is_same_v<M, Node*>) {
    GameObject* o = nullptr;
    if (!ReadObjectRef(v, o, ctx)) return false;
    out = o ? &o->node() : nullptr;
    return true;
  } else if constexpr (std::is_same_v<M, GameEvent>) {
    return ReadEvent(v, out, ctx);
  } else if constexpr (std::is_same_v<M, AnimationCurve>) {
    return ReadCurve(v, out, ctx);
  } else if constexpr (std::is_pointer_v<M> &&
                       std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<M>>>) {
    using T = std::remove_cv_t<std::remove_pointer_t<M>>;
    Component* c = nullptr;
    if (!ReadComponentRef(
            v, c, typeid(T), [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, ctx))
      return false;
    out = c ? dynamic_cast<T*>(c) : nullptr;
    return true;
  } else if constexpr (std::is_pointer_v<M> &&
                       std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<M>>>) {
    using T = std::remove_cv_t<std::remove_pointer_t<M>>;
    std::string spec;
    bool isNull = false;
    if (!ReadAssetSpec(v, AssetTraits<T>::kPrefix, spec, isNull, ctx)) return false;
    if (isNull) {
      out = nullptr;
      return true;
    }
    std::string error;
    out = Assets::Get<T>(spec, error);
    return out ? true : FailAsset(error, ctx);
  } else if constexpr (IsVector<M>::value) {
    if (!v.IsArray()) return ctx.Fail("expected a list, found " + v.KindName());
    M list(v.size());
    const std::string base = ctx.field();
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.SetField(FieldPathAt(base, i));
      if (!ReadValue(v[i], list[i], ctx)) return false;
    }
    ctx.SetField(base);
    out = std::move(list);
    return true;
  } else if constexpr (std::is_class_v<M>) {
    return ReadRecord(v, &out, typeid(M), ctx);
  } else {
    static_assert(sizeof(M) == 0, "this field type cannot be read from data");
  }
}

namespace detail {
/// Appends the numbers a field holds (none for a field of another kind); false for such a field.
template <class M>
bool NumbersOf(const M& value, std::vector<double>& out) {
  if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
    out.push_back(static_cast<double>(value));
    return true;
  } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> ||
                       std::is_same_v<M, Vec4>) {
    for (int i = 0; i < M::length(); ++i) out.push_back(static_cast<double>(value[i]));
    return true;
  } else if constexpr (IsVector<M>::value) {
    bool numeric = NumbersOf(typename M::value_type{}, out);
    out.clear();
    for (const auto& e : value) NumbersOf(e, out);
    return numeric;
  } else {
    return false;
  }
}

template <class M>
std::string TypeNameOf() {
  if constexpr (std::is_same_v<M, bool>)
    return "bool";
  else if constexpr (std::is_enum_v<M>)
    return "enum";
  else if constexpr (std::is_integral_v<M>)
    return "int";
  else if constexpr (std::is_floating_point_v<M>)
    return "float";
  else if constexpr (std::is_same_v<M, std::string>)
    return "text";
  else if constexpr (std::is_same_v<M, Vec2>)
    return "vec2";
  else if constexpr (std::is_same_v<M, Vec3>)
    return "vec3";
  else if constexpr (std::is_same_v<M, Vec4>)
    return "color";
  else if constexpr (std::is_same_v<M, Quat>)
    return "rotation";
  else if constexpr (std::is_same_v<M, GameObject*>)
    return "object";
  else if constexpr (std::is_same_v<M, Node*>)
    return "node";
  else if constexpr (std::is_same_v<M, GameEvent>)
    return "event";
  else if constexpr (std::is_same_v<M, AnimationCurve>)
    return "curve";
  else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>)
    return "component";
  else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Asset, std::remove_pointer_t<M>>)
    return std::string(AssetTraits<std::remove_pointer_t<M>>::kPrefix) + " asset";
  else if constexpr (IsVector<M>::value)
    return "list of " + TypeNameOf<typename M::value_type>();
  else
    return "record";
}

template <class M>
std::string DefaultTextOf(const M& value) {
  if constexpr (std::is_same_v<M, bool>)
    return value ? "true" : "false";
  else if constexpr (std::is_enum_v<M>)
    return std::to_string(static_cast<long long>(value));
  else if constexpr (std::is_integral_v<M>)
    return std::to_string(value);
  else if constexpr (std::is_floating_point_v<M>) {
    std::string s = std::to_string(value);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  } else if constexpr (std::is_same_v<M, std::string>)
    return "\"" + value + "\"";
  else if constexpr (std::is_pointer_v<M>)
    return value ? "set" : "null";
  else if constexpr (IsVector<M>::value)
    return value.empty() ? "[]" : "[...]";
  else
    return "";
}

template <class Owner, class M, class C>
FieldInfo MakeField(const std::string& name, M C::*member, const M& sample) {
  FieldInfo f;
  f.name = name;
  f.typeName = TypeNameOf<M>();
  f.defaultText = DefaultTextOf<M>(sample);
  f.read = [member](void* owner, const DataValue& v, LoadContext& ctx) {
    return ReadValue(v, static_cast<Owner*>(owner)->*member, ctx);
  };
  std::vector<double> probe;
  if (NumbersOf(sample, probe))
    f.check = [member](const void* owner, const NumberRule& rule, LoadContext& ctx) {
      std::vector<double> numbers;
      NumbersOf(static_cast<const Owner*>(owner)->*member, numbers);
      return CheckNumbers(numbers.data(), numbers.size(), rule, ctx);
    };
  return f;
}

/// The rules a builder may put on the field it declared last.
template <class Builder>
class NumberRules {
 public:
  /// The last field is run-time state, not tuning: readable, but not set from data.
  Builder& State() {
    Builder& self = static_cast<Builder&>(*this);
    if (!self.fields().empty()) self.fields().back().state = true;
    return self;
  }
  /// The last field's numbers are at least `min`.
  Builder& AtLeast(double min) {
    return Set([min](NumberRule& r) { r.min = min; });
  }
  /// The last field's numbers are more than 0.
  Builder& Positive() {
    return Set([](NumberRule& r) {
      r.min = 0.0;
      r.minExclusive = true;
    });
  }
  /// The last field's numbers are from `min` to `max`.
  Builder& Between(double min, double max) {
    return Set([min, max](NumberRule& r) {
      r.min = min;
      r.max = max;
    });
  }

 private:
  template <class F>
  Builder& Set(F change) {
    Builder& self = static_cast<Builder&>(*this);
    std::vector<FieldInfo>& fields = self.fields();
    // A rule follows the number field it is for.
    if (!fields.empty() && fields.back().check) change(fields.back().rule);
    return self;
  }
};
}  // namespace detail

template <class T>
class TypeBuilder : public detail::NumberRules<TypeBuilder<T>> {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type), sample_(std::make_unique<T>()) {}
  std::vector<FieldInfo>& fields() { return type_.fields; }

  /// Declares a field read from data under `name`; its construction default is recorded.
  /// The member may belong to a base class of T.
  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must be a member of the type or a base");
    type_.fields.push_back(detail::MakeField<T>(name, member, sample_.get()->*member));
    return *this;
  }

  /// Declares the most components of the types in `group` (a plural word) that one object and
  /// one load may hold (0: no limit); a file over them is refused with the limit named.
  TypeBuilder& Limit(const std::string& group, int mostPerObject, int mostPerLoad) {
    type_.limitGroup = group;
    type_.mostPerObject = mostPerObject;
    type_.mostPerLoad = mostPerLoad;
    return *this;
  }

  /// Declares a rule on the loaded fields: once a load has set every field, a component for
  /// which `holds` is false refuses the load with `problem`, named at `field`.
  TypeBuilder& Require(const std::string& field, std::function<bool(const T&)> holds,
                       const std::string& problem) {
    type_.rules.push_back({field, problem, [holds = std::move(holds)](const void* owner) {
                             return holds(*static_cast<const T*>(owner));
                           }});
    return *this;
  }

  /// Declares that the type reaches the scene's single M (see Single): a scene that holds this
  /// type and no M is said at its load.
  template <class M>
  TypeBuilder& Needs() {
    static_assert(std::is_base_of_v<Component, M>, "a type needs a component");
    type_.needs.push_back(typeid(M));
    return *this;
  }

  /// Declares an action with any number of arguments, each an int, float, bool, text or object.
  template <class... A>
  TypeBuilder& Action(const std::string& name, void (T::*method)(A...)) {
    ActionInfo info;
    info.name = name;
    info.args = {detail::ArgKindOf<std::remove_cv_t<std::remove_reference_t<A>>>()...};
    info.call = [method](Component& c, const ActionArgs& args) {
      detail::CallWithArgs(static_cast<T&>(c), method, args, std::index_sequence_for<A...>{});
    };
    type_.actions.push_back(std::move(info));
    return *this;
  }

 private:
  ComponentType& type_;
  std::unique_ptr<T> sample_;
};

template <class T>
class RecordBuilder : public detail::NumberRules<RecordBuilder<T>> {
 public:
  explicit RecordBuilder(RecordType& type) : type_(type) {}
  std::vector<FieldInfo>& fields() { return type_.fields; }
  template <class M>
  RecordBuilder& Field(const std::string& name, M T::*member) {
    const T sample{};
    type_.fields.push_back(detail::MakeField<T>(name, member, sample.*member));
    return *this;
  }

 private:
  RecordType& type_;
};

template <class T>
ComponentType& Registry::Register(const std::string& name, int executionOrder) {
  if (const ComponentType* existing = Find(std::type_index(typeid(T))))
    return const_cast<ComponentType&>(*existing);
  auto type = std::make_unique<ComponentType>();
  type->name = name;
  type->type = typeid(T);
  type->executionOrder = executionOrder;
  type->create = [] { return std::make_unique<T>(); };
  type->toOwner = [](Component* c) -> void* { return static_cast<T*>(c); };
  ComponentType& added = Add(std::move(type));
  TypeBuilder<T> builder(added);
  T::Describe(builder);
  return added;
}

template <class T>
RecordType& Registry::RegisterRecord(const std::string& name) {
  if (const RecordType* existing = FindRecord(std::type_index(typeid(T))))
    return const_cast<RecordType&>(*existing);
  auto type = std::make_unique<RecordType>();
  type->name = name;
  type->type = typeid(T);
  RecordType& added = *type;
  records_.push_back(std::move(type));
  RecordBuilder<T> builder(added);
  T::Describe(builder);
  return added;
}

}  // namespace engine
