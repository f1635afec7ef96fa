#pragma once
// The scrolling battle ground: a ring of tiles moved towards the squad, which runs on the spot,
// so that the squad seems to advance. The tile that has passed by is put back at the far end.
//
// Authoring: every tile's own forward axis points along world -z (tiles move along it) and the
// tiles are laid end to end SegmentOffSet apart, in ring order, the first one the nearest: the
// first recycle moves tile 0 to the far end (on the first moving frame for tiles of length 10).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class Paralax3D : public ComponentOf<Paralax3D> {
public:
    static Paralax3D* Instance(Engine& engine);

    float CurrentSpeed() const { return _currentSpeed; }
    void SetSpeed(float speed) { _currentSpeed = speed; }
    // Battle start: the ground scrolls at the start speed.
    void OnStage2();

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDestroyed() override;

    int LastReplacedIndex() const { return _lastReplacedIndex; }
    float SegmentLenght() const { return _segmentLenght; }
    const std::vector<Handle<SceneObject>>& Tiles() const { return _activeTiles; }

    // ---- Authoring (the scene and tests)
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    void SetSegmentOffSet(float length) { _segmentOffSet = length; }
    void AddTile(SceneObject& tile) { _activeTiles.emplace_back(&tile); }

private:
    float _startSpeed = 9;
    float _currentSpeed = 10;
    float _segmentOffSet = 0;
    std::vector<Handle<SceneObject>> _activeTiles;
    int _lastReplacedIndex = 0;
    // Starts at 10, not 0: the first recycle comes early.
    float _segmentLenght = 10;
    bool _registered = false;
    bool _listening = false;
};

}  // namespace boltsquad
