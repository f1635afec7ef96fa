/*
 * Wraps a progress record pointer that may be null, in which case queries answer as for an empty
 * squad and additions and removals do nothing, while moves and level changes still reach the
 * passed record.
 */
#include "progress/squad_record.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "progress/save_load_system.h"

namespace boltsquad {

SquadRecord SquadRecord::Current(Engine& engine) { return SquadRecord(CurrentProgressRecord(engine)); }

bool SquadRecord::Empty() const { return !_model || _model->BotModels.Empty(); }

double SquadRecord::UnusedId(double id) const {
    // Each try moves up by the smallest step a double has, so the result stays next to the asked
    // ID: with 5.0 taken, the next try is the double just above 5.0.
    while (_model && _model->BotModels.ContainsKey(id))
        id = std::nextafter(id, std::numeric_limits<double>::infinity());
    return id;
}

bool SquadRecord::Add(const std::shared_ptr<BotModel>& record) {
    if (!_model || !record) return false;
    if (_model->BotModels.Add(record->ID, record)) return true;
    Log::Warning("SquadRecord: fighter " + FighterIdText(record->ID) +
                 " is recorded already; not added again");
    return false;
}

void SquadRecord::Remove(double id) {
    if (_model) _model->BotModels.Remove(id);
}

BotModel* SquadRecord::OtherEntry(const BotModel& record) const {
    if (!_model) return nullptr;
    auto* entry = _model->BotModels.Find(record.ID);
    // An entry that is the record itself gives null, so Move and SetLevel do not write one object
    // twice; an empty stored pointer counts as no entry.
    return entry && *entry && entry->get() != &record ? entry->get() : nullptr;
}

void SquadRecord::Move(BotModel& record, PlaceID place) {
    record.Place = place;
    if (BotModel* other = OtherEntry(record)) other->Place = place;
}

void SquadRecord::SetLevel(BotModel& record, std::int32_t level) {
    record.Level = level;
    if (BotModel* other = OtherEntry(record)) other->Level = level;
}

}  // namespace boltsquad
