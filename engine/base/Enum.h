#pragma once
// One name table per enum, used for both directions (saved records hold enum values by name).
//
//   ENGINE_ENUM(EFood, int, (None, 0), (Bread, 1), (Patty, 2))
// declares `enum class EFood : int { None = 0, Bread = 1, Patty = 2 };` and its table in the current namespace.
// For an enum declared elsewhere: ENGINE_ENUM_NAMES(EFood, (None), (Bread), (Patty)) in the enum's namespace.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Preprocessor.h"

namespace Engine {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* p) {
    { EngineEnumEntries(p) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

template <NamedEnum E>
std::span<const EnumEntry<E>> EnumEntries() {
    return EngineEnumEntries(static_cast<E*>(nullptr));
}

template <NamedEnum E>
std::size_t EnumCount() {
    return EnumEntries<E>().size();
}

template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> out;
    for (auto& e : EnumEntries<E>()) out.push_back(e.value);
    return out;
}

template <NamedEnum E>
bool EnumIsDefined(E v) {
    for (auto& e : EnumEntries<E>())
        if (e.value == v) return true;
    return false;
}

// The first name of the value; an undefined value reads as its number, as the original runtime prints it.
template <NamedEnum E>
std::string EnumName(E v) {
    for (auto& e : EnumEntries<E>())
        if (e.value == v) return std::string(e.name);
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(v)));
}

bool EnumNameEquals(std::string_view a, std::string_view b, bool ignoreCase);

// By name only; a number text is not a name.
template <NamedEnum E>
std::optional<E> EnumParse(std::string_view text, bool ignoreCase = false) {
    for (auto& e : EnumEntries<E>())
        if (EnumNameEquals(e.name, text, ignoreCase)) return e.value;
    return std::nullopt;
}

// By name, or by a number text (any number, defined or not), as a general enum parse accepts.
bool ParseEnumNumber(std::string_view text, long long& out);
template <NamedEnum E>
std::optional<E> EnumParseNameOrNumber(std::string_view text, bool ignoreCase = false) {
    if (auto v = EnumParse<E>(text, ignoreCase)) return v;
    long long n = 0;
    if (ParseEnumNumber(text, n)) return static_cast<E>(n);
    return std::nullopt;
}

template <NamedEnum E>
constexpr auto ToUnderlying(E v) {
    return static_cast<std::underlying_type_t<E>>(v);
}

}  // namespace Engine

#define ENGINE_ENUM_DECL_ONE(pair) ENGINE_ENUM_DECL_ONE_ pair
#define ENGINE_ENUM_DECL_ONE_(name, value) name = value,
#define ENGINE_ENUM_ENTRY_ONE(E, pair) ENGINE_ENUM_ENTRY_ONE_(E, ENGINE_PP_FIRST pair)
#define ENGINE_ENUM_ENTRY_ONE_(E, name) ENGINE_ENUM_ENTRY_ONE__(E, name)
#define ENGINE_ENUM_ENTRY_ONE__(E, name) ::Engine::EnumEntry<E>{E::name, #name},

#define ENGINE_ENUM_NAMES(E, ...)                                                                                      \
    [[maybe_unused]] inline std::span<const ::Engine::EnumEntry<E>> EngineEnumEntries(E*) {                            \
        static const ::Engine::EnumEntry<E> table[] = {ENGINE_PP_FOR_EACH_ARG(ENGINE_ENUM_ENTRY_ONE, E, __VA_ARGS__)}; \
        return table;                                                                                                  \
    }

#define ENGINE_ENUM(E, Underlying, ...)                                                  \
    enum class E : Underlying { ENGINE_PP_FOR_EACH(ENGINE_ENUM_DECL_ONE, __VA_ARGS__) }; \
    ENGINE_ENUM_NAMES(E, __VA_ARGS__)
