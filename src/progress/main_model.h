#pragma once
// The player's progress record as it is kept in memory and in the save file: money, the level
// to play, the first-start flag and the squad's fighters.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/enum_names.h"
#include "core/ordered_dictionary.h"
#include "progress/weapon_kinds.h"

namespace boltsquad {

enum class BotRang : std::int32_t { master = 0, slave = 1 };

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::BotRang, {boltsquad::BotRang::master, "master"},
                     {boltsquad::BotRang::slave, "slave"});

namespace boltsquad {

// A grid cell by its indices along the grid's three axes.
struct PlaceID {
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t k = 0;

    PlaceID() = default;
    PlaceID(std::int32_t i, std::int32_t j, std::int32_t k) : i(i), j(j), k(k) {}
    bool operator==(const PlaceID&) const = default;
};

class BotModel {
public:
    // The id is widened to a double; bought fighters later get a fractional time-based ID.
    BotModel(int id, boltsquad::BotRang rang, boltsquad::WeaponID weapon, PlaceID place, int level)
        : ID(id), BotRang(rang), WeaponID(weapon), Place(place), Level(level) {}

    double ID;
    boltsquad::BotRang BotRang;
    boltsquad::WeaponID WeaponID;
    PlaceID Place;
    std::int32_t Level;

    // The record of the squad's leader (rank master).
    bool IsLeader() const { return BotRang == boltsquad::BotRang::master; }
};

// Fighters by ID, in the order they were added (the leader first). A fighter holds the very
// BotModel stored here, so edits through the fighter reach the save.
using BotModelDictionary = OrderedDictionary<double, std::shared_ptr<BotModel>>;

class MainModel {
public:
    bool FirstStart = true;
    std::int32_t MoneyCount = 300;
    bool MoneyCountChanged = false;
    std::int32_t Level = 1;
    BotModelDictionary BotModels;
};

// "(i, j, k)", for log lines.
std::string PlaceText(PlaceID place);
// A fighter's ID in full: bought fighters carry a fractional time-based ID.
std::string FighterIdText(double id);

// The highest level the game has content for.
inline constexpr std::int32_t MaxGameLevel = 3;

// Brings a loaded record into what the game can play, logging a warning for each change:
// negative money is 0; a Level above MaxGameLevel plays the last level, one below 1 the first; a rank
// outside its names becomes slave (a second leader would break the one-leader squad); a weapon outside
// its names becomes machinegun; a fighter whose ID differs from its key takes the key. Fighters are
// never dropped. Returns the warnings.
std::vector<std::string> SanitiseLoaded(MainModel& model);

}  // namespace boltsquad
