#include "progress/save_load_system.h"

#include <exception>

#include "core/component_extensions.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "progress/events_name.h"
#include "progress/main_model_file.h"

namespace boltsquad {

SaveLoadSystem* SaveLoadSystem::Instance(Engine& engine) { return InstanceOf<SaveLoadSystem>(engine); }

MainModel* CurrentProgressRecord(Engine& engine) {
    SaveLoadSystem* store = SaveLoadSystem::Instance(engine);
    return store ? &store->Model : nullptr;
}

void SaveLoadSystem::OnCreate() { _registered = RegisterSingleInstance(*this); }

void SaveLoadSystem::OnFirstFrame() {
    // A second store is on its way out with its object; it must not load or announce anything.
    if (!_registered) return;
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this, [this] { Load(); }, LoadDelay));
}

void SaveLoadSystem::Load() {
    // A missing or unreadable file yields a new record and "Data not found"; a readable one is
    // brought into what the game can play (a level above the last one plays the last one).
    Model = Data<MainModel>::LoadData(DataFolder::Path(EngineOf(*this)));
    _loaded = true;
    _cleared = false;
    _written = EncodeMainModel(Model);
    BroadcastEvent<EventsName::loaded>(EngineOf(*this), &Model);
}

void SaveLoadSystem::Save() {
    Model.FirstStart = false;
    std::string bytes = EncodeMainModel(Model);
    Data<MainModel>::SaveBytes(DataFolder::Path(EngineOf(*this)), bytes);
    _written = std::move(bytes);
}

void SaveLoadSystem::OnAppPause(bool paused) {
    if (paused) SaveOnLeaving();
}

void SaveLoadSystem::OnAppQuit() { SaveOnLeaving(); }

void SaveLoadSystem::SaveOnLeaving() {
    if (!_registered || !_loaded || _cleared) return;
    std::string bytes = EncodeMainModel(Model);
    if (bytes == _written) return;
    try {
        Data<MainModel>::SaveBytes(DataFolder::Path(EngineOf(*this)), bytes);
        _written = std::move(bytes);
    } catch (const std::exception& e) {
        Log::Warning(std::string("the progress was not saved: ") + e.what());
    }
}

bool SaveLoadSystem::TrySave() {
    try {
        Save();
        return true;
    } catch (const std::exception& e) {
        Log::Warning(std::string("the progress was not saved: ") + e.what());
        return false;
    }
}

void SaveLoadSystem::ClearData() {
    Data<MainModel>::ResetData(DataFolder::Path(EngineOf(*this)), MainModel());
    _cleared = true;
    Log::Info("Clearing data complete");
}

}  // namespace boltsquad
