#pragma once
// The one place that edits the squad in the progress record (MainModel's BotModels): a bought
// fighter and a fresh game's leader are added, a fighter absorbed by a merge is removed, a move
// writes the fighter's cell and a merge its level. Each fighter holds the very record stored
// here, so an edit reaches the fighter and the saved entry alike; should the entry under the
// fighter's ID be another object, it is edited too. Without a progress record (no store in the
// scene) only the fighter's own record is edited.
//
// Fighters that fall in battle are not removed: their records stay, and the next load brings
// them back.
#include <cstdint>
#include <memory>

#include "progress/main_model.h"

namespace boltsquad {

class Engine;

class SquadRecord {
public:
    explicit SquadRecord(MainModel* model) : _model(model) {}
    // The record of the progress store in the engine's scene, or none.
    static SquadRecord Current(Engine& engine);

    MainModel* Model() const { return _model; }
    // True when no fighter is recorded (or there is no record).
    bool Empty() const;
    // `id` when no entry has it, else the next representable value above it that none has:
    // two purchases within one clock reading keep both records.
    double UnusedId(double id) const;

    // Adds the record at the end under its ID; false, with a warning, when the ID is taken.
    bool Add(const std::shared_ptr<BotModel>& record);
    // Removes the entry under `id`; nothing when there is none.
    void Remove(double id);
    // The fighter now stands in `place`.
    void Move(BotModel& record, PlaceID place);
    // The fighter is now of `level`.
    void SetLevel(BotModel& record, std::int32_t level);

private:
    // The entry under the record's ID when it is another object than the record, else null.
    BotModel* OtherEntry(const BotModel& record) const;

    MainModel* _model;
};

}  // namespace boltsquad
