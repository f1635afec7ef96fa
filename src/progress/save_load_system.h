#pragma once
// The owner of the player's progress record. Shortly after the game scene starts it loads the
// record from the save file and announces it under "loaded" (payload MainModel*, pointing at
// Model); other components edit Model in place and ask for saves at fixed moments.
#include <string>

#include "engine/core/component.h"
#include "progress/main_model.h"

namespace boltsquad {

class SaveLoadSystem : public ComponentOf<SaveLoadSystem> {
public:
    // Seconds after the first frame at which the record is loaded.
    static constexpr float LoadDelay = 0.05f;

    static SaveLoadSystem* Instance(Engine& engine);

    // Until the first load of the scene this is a new record, so early writers (the money
    // counter on its first frame) write into it; the load replaces it.
    MainModel Model;

    // Clears FirstStart, then writes Model to the save file. Completes before returning; a failure
    // to write throws (std::runtime_error) and leaves the previous file intact.
    void Save();
    // Save, with a failure logged as a warning instead of thrown: for callers in the middle of
    // play, where a full disk must not stop the game. Answers whether the file was written.
    bool TrySave();
    // TrySave at the end of the current frame (at once outside a frame): payments that come in a
    // burst (the coins of a shower) make one write in a frame, however many land in it.
    void SaveByFrameEnd();
    void OnDestroyed() override;
    // Writes a new record over the save file and logs "Clearing data complete". Model is left as
    // it is; the fresh record takes effect at the next load. A failure throws.
    void ClearData();

    bool Loaded() const { return _loaded; }

    void OnCreate() override;
    void OnFirstFrame() override;
    // Leaving the game (paused by the system, or quit) keeps what the player built since the last
    // save: the record is written when it differs from the file's. Not before the load (Model is
    // then a stand-in that would wipe the player's progress), not after ClearData (that would undo
    // the reset), and FirstStart is left as it is (only play's own save points clear it).
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    void Load();
    void SaveOnLeaving();
    friend class FrameEndSaves;
    void SaveIfDue();

    bool _registered = false;
    bool _loaded = false;
    bool _cleared = false;
    bool _saveDue = false;
    std::string _written;  // the file form of the record as last loaded or written
};

// The progress record of the store in the engine's scene, which the fighters edit (merges remove the absorbed
// fighter's entry), or null when there is no store.
MainModel* CurrentProgressRecord(Engine& engine);

}  // namespace boltsquad
