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
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/game_event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/action_arg.h"
#include "engine/data/assets.h"
#include "engine/data/data_value.h"
#include "engine/data/load_context.h"

namespace engine {

struct FieldInfo {
  std::string name;
  std::string typeName;
  /// Reads a data value into the field of `owner` (a pointer to the declaring type).
  std::function<bool(void* owner, const DataValue&, LoadContext&)> read;
  /// The construction default as text (empty where it has no short form).
  std::string defaultText;
};

/// What a component's loaded fields must satisfy (scene data that leaves out what it needs).
struct FieldRule {
  std::string field;    // the field the message names
  std::string problem;  // what the message says
  std::function<bool(const void* owner)> holds;
};

struct ActionInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const ActionArg&)> call;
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
  /// name or the argument does not fit.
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
std::string FieldPathAt(const std::string& base, size_t index);
}  // namespace detail

/// Reads one data value into `out`, checking its type; on a problem records it in `ctx`.
template <class M>
bool ReadValue(const DataValue& v, M& out, LoadContext& ctx) {
  using namespace detail;
  if constexpr (std::is_same_v<M, bool>) {
    return ReadBool(v, out, ctx);
  } else if constexpr (std::is_enum_v<M>) {
    long long i;
    if (!ReadInt(v, i, INT32_MIN, INT32_MAX, ctx)) return false;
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
    if (!v.IsArray())
      return ctx.Fail("expected a list, found " + v.KindName());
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
template <class M>
std::string TypeNameOf() {
  if constexpr (std::is_same_v<M, bool>) return "bool";
  else if constexpr (std::is_enum_v<M>) return "enum";
  else if constexpr (std::is_integral_v<M>) return "int";
  else if constexpr (std::is_floating_point_v<M>) return "float";
  else if constexpr (std::is_same_v<M, std::string>) return "text";
  else if constexpr (std::is_same_v<M, Vec2>) return "vec2";
  else if constexpr (std::is_same_v<M, Vec3>) return "vec3";
  else if constexpr (std::is_same_v<M, Vec4>) return "color";
  else if constexpr (std::is_same_v<M, Quat>) return "rotation";
  else if constexpr (std::is_same_v<M, GameObject*>) return "object";
  else if constexpr (std::is_same_v<M, Node*>) return "node";
  else if constexpr (std::is_same_v<M, GameEvent>) return "event";
  else if constexpr (std::is_same_v<M, AnimationCurve>) return "curve";
  else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>)
    return "component";
  else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Asset, std::remove_pointer_t<M>>)
    return std::string(AssetTraits<std::remove_pointer_t<M>>::kPrefix) + " asset";
  else if constexpr (IsVector<M>::value) return "list of " + TypeNameOf<typename M::value_type>();
  else return "record";
}

template <class M>
std::string DefaultTextOf(const M& value) {
  if constexpr (std::is_same_v<M, bool>) return value ? "true" : "false";
  else if constexpr (std::is_enum_v<M>) return std::to_string(static_cast<long long>(value));
  else if constexpr (std::is_integral_v<M>) return std::to_string(value);
  else if constexpr (std::is_floating_point_v<M>) {
    std::string s = std::to_string(value);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  } else if constexpr (std::is_same_v<M, std::string>) return "\"" + value + "\"";
  else if constexpr (std::is_pointer_v<M>) return value ? "set" : "null";
  else if constexpr (IsVector<M>::value) return value.empty() ? "[]" : "[...]";
  else return "";
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type), sample_(std::make_unique<T>()) {}

  /// Declares a field read from data under `name`; its construction default is recorded.
  /// The member may belong to a base class of T.
  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must be a member of the type or a base");
    FieldInfo f;
    f.name = name;
    f.typeName = detail::TypeNameOf<M>();
    f.defaultText = detail::DefaultTextOf<M>(sample_.get()->*member);
    f.read = [member](void* owner, const DataValue& v, LoadContext& ctx) {
      return ReadValue(v, static_cast<T*>(owner)->*member, ctx);
    };
    type_.fields.push_back(std::move(f));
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

  /// Declares an action with no argument.
  TypeBuilder& Action(const std::string& name, void (T::*method)()) {
    type_.actions.push_back(
        {name, ArgKind::None, [method](Component& c, const ActionArg&) {
           (static_cast<T&>(c).*method)();
         }});
    return *this;
  }
  /// Declares an action with one argument (int, float, bool, text or object).
  template <class A>
  TypeBuilder& Action(const std::string& name, void (T::*method)(A)) {
    using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
    ArgKind kind;
    if constexpr (std::is_same_v<Arg, int>) kind = ArgKind::Int;
    else if constexpr (std::is_same_v<Arg, float>) kind = ArgKind::Float;
    else if constexpr (std::is_same_v<Arg, bool>) kind = ArgKind::Bool;
    else if constexpr (std::is_same_v<Arg, std::string>) kind = ArgKind::Text;
    else if constexpr (std::is_same_v<Arg, GameObject*>) kind = ArgKind::Object;
    else static_assert(sizeof(Arg) == 0, "actions take int, float, bool, text or an object");
    type_.actions.push_back({name, kind, [method](Component& c, const ActionArg& a) {
                               (static_cast<T&>(c).*method)(std::get<Arg>(a));
                             }});
    return *this;
  }

 private:
  ComponentType& type_;
  std::unique_ptr<T> sample_;
};

template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordType& type) : type_(type) {}
  template <class M>
  RecordBuilder& Field(const std::string& name, M T::*member) {
    const T sample{};
    FieldInfo f;
    f.name = name;
    f.typeName = detail::TypeNameOf<M>();
    f.defaultText = detail::DefaultTextOf<M>(sample.*member);
    f.read = [member](void* owner, const DataValue& v, LoadContext& ctx) {
      return ReadValue(v, static_cast<T*>(owner)->*member, ctx);
    };
    type_.fields.push_back(std::move(f));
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
