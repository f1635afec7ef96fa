#pragma once
// The name table of an enumeration: each value's name and number, parsing by exact
// name and the text form. Every enumeration of the game declares one table with
// BOLTSQUAD_ENUM_NAMES beside its definition.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace boltsquad {

template <class E>
struct EnumEntry {
    E Value;
    std::string_view Name;
};

// Specialised for each enumeration by BOLTSQUAD_ENUM_NAMES.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::Entries;
};

// The value whose name is exactly `text` (case matters; numbers in text form do not count).
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& e : EnumNames<E>::Entries)
        if (e.Name == text) return e.Value;
    return std::nullopt;
}

// The name of a value, or its number in text form for a value that has no name.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& e : EnumNames<E>::Entries)
        if (e.Value == value) return std::string(e.Name);
    return std::to_string(static_cast<std::int64_t>(value));
}

template <NamedEnum E>
bool IsNamedValue(E value) {
    for (const auto& e : EnumNames<E>::Entries)
        if (e.Value == value) return true;
    return false;
}

template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return std::size(EnumNames<E>::Entries);
}

}  // namespace boltsquad

// BOLTSQUAD_ENUM_NAMES(BotRang, {BotRang::master, "master"}, {BotRang::slave, "slave"})
// at namespace scope boltsquad (or fully qualified type) declares the table.
#define BOLTSQUAD_ENUM_NAMES(Type, ...)                                        \
    template <>                                                                \
    struct boltsquad::EnumNames<Type> {                                        \
        static constexpr boltsquad::EnumEntry<Type> Entries[] = {__VA_ARGS__}; \
    }
