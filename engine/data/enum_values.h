#pragma once
// Which integers name an enumerator of an enum type, found at compile time, so that an enum
// field read from data takes only the values its type declares.
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace engine::detail {

/// The integers that enum fields may hold are looked for in [kEnumLowest, kEnumLowest + kEnumSpan).
inline constexpr int kEnumLowest = -16;
inline constexpr int kEnumSpan = 144;

template <auto V>
constexpr bool IsEnumerator() {
  // The compiler spells a template argument that names an enumerator by its name, and any
  // other value of the type as a cast, "(Mode)5".
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr size_t at = signature.rfind("V = ");
  return at != std::string_view::npos && signature[at + 4] != '(';
}

template <class E, int... I>
constexpr std::array<bool, sizeof...(I)> EnumeratorMap(std::integer_sequence<int, I...>) {
  return {IsEnumerator<static_cast<E>(I + kEnumLowest)>()...};
}

template <class E>
struct EnumValues {
  static constexpr std::array<bool, kEnumSpan> named =
      EnumeratorMap<E>(std::make_integer_sequence<int, kEnumSpan>{});
  static constexpr bool AnyNamed() {
    for (bool b : named)
      if (b) return true;
    return false;
  }
  static_assert(AnyNamed(), "this compiler does not name enumerators in signatures");

  /// True when `value` is one of the enum's declared values.
  static constexpr bool Has(long long value) {
    return value >= kEnumLowest && value < kEnumLowest + kEnumSpan &&
           named[static_cast<size_t>(value - kEnumLowest)];
  }
  /// "0, 1, 2" for messages.
  static std::string List() {
    std::string out;
    for (int i = 0; i < kEnumSpan; ++i)
      if (named[static_cast<size_t>(i)])
        out += (out.empty() ? "" : ", ") + std::to_string(i + kEnumLowest);
    return out;
  }
};

}  // namespace engine::detail
