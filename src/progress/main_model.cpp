#include "progress/main_model.h"

#include <algorithm>

#include <sstream>

#include "engine/core/log.h"

namespace boltsquad {

std::string PlaceText(PlaceID p) {
    return "(" + std::to_string(p.i) + ", " + std::to_string(p.j) + ", " + std::to_string(p.k) + ")";
}

std::string FighterIdText(double id) {
    std::ostringstream s;
    // 17 significant digits are enough to tell any two doubles apart, so IDs differing only in a
    // late fraction stay distinct in the log.
    s.precision(17);
    s << id;
    return s.str();
}

std::vector<std::string> SanitiseLoaded(MainModel& model) {
    std::vector<std::string> warnings;
    // Play never takes the money below 0 (a purchase needs the whole price).
    if (model.MoneyCount < 0) {
        warnings.push_back("saved money " + std::to_string(model.MoneyCount) + " is negative; using 0");
        model.MoneyCount = 0;
    }
    if (model.Level > MaxGameLevel) {
        warnings.push_back("saved level " + std::to_string(model.Level) + " is above the last level " +
                           std::to_string(MaxGameLevel) + "; playing level " + std::to_string(MaxGameLevel));
        model.Level = MaxGameLevel;
    }
    // Every part of the game (the layout, the enemies' groups, the result windows) plays the
    // same level for one record: a level below the first plays the first.
    if (model.Level < 1) {
        warnings.push_back("saved level " + std::to_string(model.Level) +
                           " is below the first level; playing level 1");
        model.Level = 1;
    }
    for (auto& [key, bot] : model.BotModels) {
        if (!bot) continue;
        std::string who = "fighter " + FighterIdText(key);
        if (!IsNamedValue(bot->BotRang)) {
            warnings.push_back(who + " has unknown rank " + EnumName(bot->BotRang) + "; using slave");
            bot->BotRang = BotRang::slave;
        }
        if (!IsNamedValue(bot->WeaponID)) {
            warnings.push_back(who + " has unknown weapon " + EnumName(bot->WeaponID) + "; using machinegun");
            bot->WeaponID = WeaponID::machinegun;
        }
        if (!(bot->ID == key)) {
            warnings.push_back(who + " records ID " + FighterIdText(bot->ID) + "; using its key");
            bot->ID = key;
        }
    }
    // The squad has one leader, and its record comes first (the roster takes the first as the leader).
    std::vector<BotModelDictionary::Entry> entries(model.BotModels.begin(), model.BotModels.end());
    auto leader = std::find_if(entries.begin(), entries.end(),
                               [](const auto& e) { return e.Value && e.Value->BotRang == BotRang::master; });
    if (leader != entries.end()) {
        for (auto other = std::next(leader); other != entries.end(); ++other) {
            if (!other->Value || other->Value->BotRang != BotRang::master) continue;
            warnings.push_back("fighter " + FighterIdText(other->Key) + " is a second leader; using slave");
            other->Value->BotRang = BotRang::slave;
        }
        if (leader != entries.begin()) {
            warnings.push_back("the leader " + FighterIdText(leader->Key) +
                               " was not the first fighter; moved first");
            std::rotate(entries.begin(), leader, std::next(leader));
            model.BotModels.Clear();
            model.BotModels.Assign(std::move(entries));
        }
    }
    WarningSummary summary("warnings about the saved record");
    for (const auto& w : warnings) summary.Warn(w);
    return warnings;
}

}  // namespace boltsquad
