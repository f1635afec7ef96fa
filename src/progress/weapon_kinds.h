#pragma once
// The weapon kinds a fighter can carry, as data: one row per kind, and everything else reads the
// rows. The save format stores a kind by its WeaponID number, the save tools and the dump by its
// name; the roster buys a kind by a uniform pick over the rows (in their order, so a seed buys
// the same squad) and makes it from the row's template, which the content builds under that path.
// A new kind is a value of WeaponID and a row here, and a builder of its template in the content.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/enum_names.h"

namespace boltsquad {

enum class WeaponID : std::int32_t { shotGun = 0, laser = 1, machinegun = 2 };

struct WeaponKindRow {
    boltsquad::WeaponID WeaponID;
    std::string_view Name;
    // The template of a plain fighter with this weapon ("Bots/PlayerBotLaser").
    const char* FighterTemplate;
};

// In the order of the purchase's pick: a draw of n takes the row n.
inline constexpr std::array<WeaponKindRow, 3> WeaponKinds{{
    {WeaponID::machinegun, "machinegun", "Bots/PlayerBotMachineganer"},
    {WeaponID::laser, "laser", "Bots/PlayerBotLaser"},
    {WeaponID::shotGun, "shotGun", "Bots/PlayerBotShotGun"},
}};

// A loaded record's weapon outside the names becomes the machine gun, the first row.
static_assert(WeaponKinds.front().WeaponID == WeaponID::machinegun);

// The row number of `weapon`; 0 (the machine gun's) for a value without a row.
constexpr std::size_t KindIndex(WeaponID weapon) {
    for (std::size_t n = 0; n < WeaponKinds.size(); ++n)
        if (WeaponKinds[n].WeaponID == weapon) return n;
    return 0;
}
constexpr const WeaponKindRow& KindOf(WeaponID weapon) { return WeaponKinds[KindIndex(weapon)]; }

namespace detail {
// The name table of WeaponID, in the order of the values' numbers (the order the tools list them in).
constexpr std::array<EnumEntry<WeaponID>, WeaponKinds.size()> WeaponNames() {
    std::array<EnumEntry<WeaponID>, WeaponKinds.size()> names{};
    for (std::size_t n = 0; n < WeaponKinds.size(); ++n)
        names[n] = {WeaponKinds[n].WeaponID, WeaponKinds[n].Name};
    for (std::size_t a = 0; a < names.size(); ++a)
        for (std::size_t b = a + 1; b < names.size(); ++b)
            if (names[b].Value < names[a].Value) std::swap(names[a], names[b]);
    return names;
}
constexpr bool EachKindOnce() {
    for (std::size_t a = 0; a < WeaponKinds.size(); ++a)
        for (std::size_t b = a + 1; b < WeaponKinds.size(); ++b)
            if (WeaponKinds[a].WeaponID == WeaponKinds[b].WeaponID ||
                WeaponKinds[a].Name == WeaponKinds[b].Name)
                return false;
    return true;
}
static_assert(EachKindOnce(), "every weapon kind has one row, under a name of its own");
}  // namespace detail

}  // namespace boltsquad

template <>
struct boltsquad::EnumNames<boltsquad::WeaponID> {
    static constexpr auto Entries = detail::WeaponNames();
};
