#include "progress/save_load_system.h"

#include <exception>
#include <vector>

#include "core/component_extensions.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "progress/events_name.h"
#include "progress/main_model_file.h"

namespace boltsquad {

// The stores with a save due, written once the frame's steps, destruction and scene loads are over.
class FrameEndSaves : public EngineSystem {
public:
    std::vector<Handle<SaveLoadSystem>> Due;
    void OnFrameEnd() override {
        for (std::size_t i = 0; i < Due.size(); ++i)
            if (SaveLoadSystem* store = Due[i].Get()) store->SaveIfDue();
        Due.clear();
    }
};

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
    Engine& engine = EngineOf(*this);
    Data<MainModel>::SaveBytes(DataFolder::Path(engine), bytes, DataFolder::Sync(engine));
    _written = std::move(bytes);
    _saveDue = false;
}

void SaveLoadSystem::SaveByFrameEnd() {
    Engine& engine = EngineOf(*this);
    if (!engine.InFrame()) {
        TrySave();
        return;
    }
    if (_saveDue) return;
    _saveDue = true;
    engine.System<FrameEndSaves>().Due.emplace_back(this);
}

void SaveLoadSystem::SaveIfDue() {
    if (_saveDue) TrySave();
}

// A store that goes with a save still due (its scene reloading at the end of the frame) writes it first.
void SaveLoadSystem::OnDestroyed() { SaveIfDue(); }

void SaveLoadSystem::OnAppPause(bool paused) {
    if (paused) SaveOnLeaving();
}

void SaveLoadSystem::OnAppQuit() { SaveOnLeaving(); }

void SaveLoadSystem::SaveOnLeaving() {
    if (!_registered || !_loaded || _cleared) return;
    std::string bytes = EncodeMainModel(Model);
    if (bytes == _written) return;
    try {
        Engine& engine = EngineOf(*this);
        Data<MainModel>::SaveBytes(DataFolder::Path(engine), bytes, DataFolder::Sync(engine));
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
    _saveDue = false;  // a save asked for before the reset would have been overwritten by it
    Log::Info("Clearing data complete");
}

}  // namespace boltsquad
