#pragma once
// A piece of the picture puzzle. The player presses it on the panel and drags it, centred under
// the finger, over the board. Released over its own place (the place with its number) it locks
// in: it sits on the place, grows and shrinks once, plays its burst and takes no more presses.
// Released anywhere else it hides ("Show"), the wrong place under it blinks red, and 0.7 s later
// it glides home to its spot on the panel.
//
// The piece's pivot is its top-left corner: its visual (the animator's object, which the lock-in
// grows about the piece's centre), its picture, its volume and its burst are placed from it by
// half the piece size.
//
// Contacts: while the piece's volume touches a place's volume, its own place marks it as on its
// final position and a wrong place becomes the last wrong place under it; each mark is cleared
// only when the contact that set it ends, so leaving a wrong neighbour never clears the piece's
// own place.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "modes/drag_and_drop_item.h"
#include "modes/puzzle_item_place.h"

namespace boltsquad {

class Routine;

class PuzzleItem : public ComponentOf<PuzzleItem, DragAndDropItem> {
public:
    static constexpr const char* ShowTrigger = "Show";
    static constexpr float ReturnDelay = 0.7f;
    static constexpr float ReturnTime = 0.2f;
    static constexpr float ArriveDistance = 0.1f;
    static constexpr float GrowStep = 0.011f;
    static constexpr float GrowPeak = 1.15f;
    static constexpr int DragLift = 2;
    // The volume's depth along the view. The camera looks at the board in perspective from the
    // hold depth, so a deep volume would reach out towards it across the rays through its
    // neighbours; a thin one is pressed exactly where its picture is.
    static constexpr float VolumeDepth = 0.2f;
    // The picture's sorting order at rest: above the places' pictures.
    static constexpr int BaseSortingOrder = 1;

    int ID() const { return _id; }
    PuzzleItemPlace* ItemPlace() const { return _itemPlace.Get(); }
    PuzzleItemPlace* LastItemPlace() const { return _lastItemPlace.Get(); }
    SceneObject* PositionOnPanel() const { return _positionOnPanel.Get(); }
    glm::vec2 PieceSize() const { return _pieceSize; }
    // Locked into its own place: it takes no more presses.
    bool Locked() const { return _locked; }
    bool Gliding() const { return _gliding; }
    bool Scaling() const { return _scaling; }
    BoxCollider* Volume() const { return _boxCollider.Get(); }

    void Init(int id, PuzzleItemPlace& itemPlace, ParticleEffect* particle, glm::vec2 pieceSize);
    // Glides the piece to `target` over `movementTime` seconds; with `saveFinalPosition` the
    // target becomes its spot on the panel. A time of 0 puts it there at once, a negative one
    // counts as 0.1 s.
    void MoveItem(SceneObject& target, float movementTime, bool saveFinalPosition);
    // The lock-in's grow-and-shrink, one step a frame, ending on the scale it started from.
    Routine ScalingRoutine();
    // Back to a fresh piece for another game: unlocked, its volume on, its visual at rest.
    void ResetForNewGame();

    void OnFirstFrame() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    using DragAndDropItem::OnDrag;
    void OnDrag() override;
    void OnTriggerBegin(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;
    void OnTriggerEnd(Collider& other) override;

    // ---- Authoring (the board builder)
    void SetAnimator(Animator* animator) { _animator = animator; }
    void SetSpriteRenderer(SpriteRenderer* sprite) { _spriteRenderer = sprite; }
    SpriteRenderer* Sprite() const { return _spriteRenderer.Get(); }
    Animator* PieceAnimator() const { return _animator.Get(); }

private:
    void LockIn();
    void WrongDrop();
    Routine Glide(Handle<SceneObject> target, float time, bool save, int generation);
    void SetVolume(bool on);
    void LiftPicture(int by);

    Handle<Animator> _animator;
    Handle<SpriteRenderer> _spriteRenderer;
    Handle<PuzzleItemPlace> _itemPlace;
    Handle<PuzzleItemPlace> _lastItemPlace;
    Handle<SceneObject> _positionOnPanel;
    glm::vec3 _targetPosition{0};
    glm::vec3 _velocity{0};
    int _id = 1;
    Handle<BoxCollider> _boxCollider;
    Handle<ParticleEffect> _particle;
    glm::vec2 _pieceSize{1, 1};

    bool _locked = false;
    bool _gliding = false;
    bool _scaling = false;
    int _glide = 0;  // the running glide's number: a newer glide or a press ends an older one
    glm::vec3 _restScale{1};
};

}  // namespace boltsquad
