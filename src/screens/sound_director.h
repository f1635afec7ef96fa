#pragma once
// The game's music and its result jingles: the building loop from the scene's first frame, the
// battle loop from "stage2", and on "win" or "lose" the music stops for the jingle.
#include "engine/core/component.h"

namespace boltsquad {

class SoundDirector : public ComponentOf<SoundDirector> {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

    void OnBattleStart();
    void OnWin();
    void OnLose();
};

}  // namespace boltsquad
