#pragma once
#include <string>
#include <string_view>

namespace Engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}
}  // namespace detail

// "Panterra::Controller::GameplayController" (no template arguments stripped).
template <class T>
std::string FullTypeName() {
    return std::string(detail::RawTypeName<T>());
}

// The simple name, without namespaces: what the registry's error message and scene assets use.
template <class T>
std::string TypeName() {
    std::string_view n = detail::RawTypeName<T>();
    // Cut at the last "::" outside template brackets.
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i + 1 < n.size(); ++i) {
        if (n[i] == '<') ++depth;
        else if (n[i] == '>') --depth;
        else if (depth == 0 && n[i] == ':' && n[i + 1] == ':') cut = i + 2;
    }
    return std::string(n.substr(cut));
}

}  // namespace Engine
