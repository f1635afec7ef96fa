/*
 * Turns pointer events and trigger contacts into a piece's moves. A press lifts the picture,
 * dragging follows the pointer, and the release locks the piece in or sends it home, by the flag
 * that the trigger contacts keep up to date. The motions run as routines that step once a frame.
 * Glides share _glide: a newer move, a press or a reset raises that number, and a glide holding an
 * older one gives up at its next step. Init has to run before the first frame, which sizes the
 * volume from the piece size.
 */
#include "modes/puzzle_item.h"

#include <string>

#include <glm/geometric.hpp>

#include "core/component_extensions.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/smooth_damp.h"

namespace boltsquad {

namespace {
// Holds a flag up for a routine's life, also when its owner disposes of it unfinished.
struct FlagWhile {
    bool& Flag;
    explicit FlagWhile(bool& flag) : Flag(flag) { Flag = true; }
    ~FlagWhile() { Flag = false; }
};
}  // namespace

void PuzzleItem::Init(int id, PuzzleItemPlace& itemPlace, ParticleEffect* particle, glm::vec2 pieceSize) {
    _id = id;
    _itemPlace = &itemPlace;
    _particle = particle;
    _pieceSize = pieceSize;
    _finalPosition = &itemPlace.Object();
    // The visual goes to the piece's centre and the picture back by the same offset, so scaling
    // works about the centre while the picture stays put: at size 1.8, (0.9, -0.9) and (-0.9, 0.9)
    // cancel out.
    if (Animator* animator = _animator.Get())
        animator->Object().SetLocalPosition({pieceSize.x * 0.5f, pieceSize.y * -0.5f, 0});
    if (SpriteRenderer* sprite = _spriteRenderer.Get())
        sprite->Object().SetLocalPosition({pieceSize.x * -0.5f, pieceSize.y * 0.5f, 0});
}

void PuzzleItem::OnFirstFrame() {
    DragAndDropItem::OnFirstFrame();
    BoxCollider* box = GetComponent<BoxCollider>();
    if (!box) {
        Log::Warning("PuzzleItem " + std::to_string(_id) + ": no box volume; one is added");
        box = &Object().AddComponent<BoxCollider>();
    }
    _boxCollider = box;
    // At size 1.8 this gives (1.8 + 1) / 1.5, about 1.87, so the volume reaches roughly 0.03 past
    // each edge of the picture.
    box->Size = {(_pieceSize.x + 1) / 1.5f, (_pieceSize.y + 1) / 1.5f, VolumeDepth};
    box->Center = {_pieceSize.x * 0.5f, _pieceSize.y * -0.5f, 0};
    if (Animator* animator = _animator.Get()) _restScale = animator->Object().LocalScale();
}

void PuzzleItem::OnDisable() { StopAllRoutines(); }

void PuzzleItem::SetVolume(bool on) {
    // A locked piece takes no more presses.
    if (on && _locked) return;
    if (BoxCollider* box = _boxCollider.Get()) box->SetEnabled(on);
}

// Adds to the order instead of setting it, so every lift needs its matching drop by the same
// amount.
void PuzzleItem::LiftPicture(int by) {
    if (SpriteRenderer* sprite = _spriteRenderer.Get()) sprite->SortingOrder += by;
}

void PuzzleItem::OnPointerDown(const PointerEventData& /*data*/) {
    if (_locked || _isOnDrag) return;
    _isOnDrag = true;
    ++_glide;  // a glide still under way (the board's deal) gives way to the finger
    LiftPicture(DragLift);
}

void PuzzleItem::OnDrag() {
    if (!_isOnDrag) return;
    glm::vec3 at;
    // The pivot is the top-left corner, so half a piece is taken off: with size 1.8 and the
    // pointer at (0, 45), the pivot goes to (-0.9, 45.9).
    if (PointerWorldPoint({0, 0}, at))
        Object().SetPosition(at - glm::vec3(_pieceSize.x * 0.5f, -_pieceSize.y * 0.5f, 0));
}

void PuzzleItem::OnPointerUp(const PointerEventData& /*data*/) {
    if (!_isOnDrag) return;
    LiftPicture(-DragLift);
    // The piece's own place wins, even when a wrong neighbour is touched at the same time.
    if (_isOnFinalPosition) LockIn();
    else WrongDrop();
}

void PuzzleItem::LockIn() {
    _isOnDrag = false;
    PuzzleItemPlace* place = _itemPlace.Get();
    // Slightly towards the camera, which looks along +z, so the piece sits in front of its place.
    if (place) Object().SetPosition(place->Object().Position() + glm::vec3(0, 0, -0.2f));
    _locked = true;
    if (BoxCollider* box = _boxCollider.Get()) box->SetEnabled(false);
    StartRoutine(ScalingRoutine());
    Audio::PlayEffect(EngineOf(*this), Sounds::Merge);
    ParticleEffect* burst = _particle.Get();
    if (!burst) {
        Log::Warning("PuzzleItem " + std::to_string(_id) + ": no burst effect; locked in without one");
        return;
    }
    burst->Object().SetPosition(Object().Position() +
                                glm::vec3(_pieceSize.x * 0.5f, -_pieceSize.y * 0.5f, -2));
    burst->Play();
}

void PuzzleItem::WrongDrop() {
    _isOnDrag = false;
    if (Animator* animator = _animator.Get()) animator->SetTrigger(ShowTrigger);
    // Switching the volume off ends its contacts at once, which forgets the wrong place: read it first.
    Handle<PuzzleItemPlace> wrong = _lastItemPlace;
    SetVolume(false);
    if (PuzzleItemPlace* place = wrong.Get()) place->PlayAnimation();
    _lastItemPlace.Reset();
    Audio::PlayEffect(EngineOf(*this), Sounds::Drop);
    // The delayed return keeps this number, so a move that starts during the wait cancels it.
    const int glide = ++_glide;
    StartRoutine(ComponentExtensions::DoAfterSeconds(
        *this,
        [this, glide] {
            if (glide != _glide) return;
            if (SceneObject* home = _positionOnPanel.Get()) MoveItem(*home, ReturnTime, false);
            else SetVolume(true);
        },
        ReturnDelay));
}

void PuzzleItem::MoveItem(SceneObject& target, float movementTime, bool saveFinalPosition) {
    StartRoutine(Glide(Handle<SceneObject>(&target), movementTime, saveFinalPosition, ++_glide));
}

Routine PuzzleItem::Glide(Handle<SceneObject> target, float time, bool save, int generation) {
    // A deal leaves the volume as it is, so a piece can be caught in flight; a return home takes
    // no presses until it arrives.
    if (save) _positionOnPanel = target;
    else SetVolume(false);
    if (!target) co_return;
    _targetPosition = target->Position();
    if (time < 0) time = 0.1f;
    // Each glide starts from rest, so an earlier one's motion does not kick it sideways.
    _velocity = glm::vec3(0);
    FlagWhile gliding(_gliding);
    if (time > 0) {
        while (glm::distance(Object().Position(), _targetPosition) > ArriveDistance) {
            Object().SetPosition(SmoothDamp(Object().Position(), _targetPosition, _velocity, time,
                                            Time::DeltaTime(EngineOf(*this))));
            co_await NextFrame{};
            // A superseded glide leaves without the final jump or the volume switch, which are now
            // the newer move's business.
            if (generation != _glide) co_return;
        }
    }
    Object().SetPosition(_targetPosition);
    if (!save) SetVolume(true);
}

Routine PuzzleItem::ScalingRoutine() {
    FlagWhile scaling(_scaling);
    SceneObject& visual = _animator ? _animator->Object() : Object();
    const glm::vec3 start = visual.LocalScale();
    LiftPicture(1);
    bool shrinking = false;
    for (;;) {
        glm::vec3 s = visual.LocalScale();
        // From scale 1, 14 steps of 0.011 reach 1.154, past the peak, and about as many lead back.
        // The steps count frames, so the frame rate sets how long this lasts.
        if (!shrinking && s.x < GrowPeak) {
            s.x += GrowStep;
            s.y += GrowStep;
        } else if (s.x > 1) {
            shrinking = true;
            s.x -= GrowStep;
            s.y -= GrowStep;
        } else {
            break;
        }
        visual.SetLocalScale(s);
        co_await NextFrame{};
    }
    // Float steps end near, not on, the start; the piece rests at its own size.
    visual.SetLocalScale(start);
    co_await NextFrame{};
    LiftPicture(-1);
}

void PuzzleItem::ResetForNewGame() {
    StopAllRoutines();
    // Has to come before SetVolume(true) below, which ignores a locked piece.
    _locked = false;
    _isOnDrag = false;
    _isOnFinalPosition = false;
    _lastItemPlace.Reset();
    ++_glide;
    // The scaling routine may have been stopped halfway, so scale and order are set outright.
    if (Animator* animator = _animator.Get()) animator->Object().SetLocalScale(_restScale);
    if (SpriteRenderer* sprite = _spriteRenderer.Get()) sprite->SortingOrder = BaseSortingOrder;
    SetVolume(true);
}

void PuzzleItem::OnTriggerStay(Collider& other) {
    PuzzleItemPlace* place = other.GetComponent<PuzzleItemPlace>();
    if (!place) return;
    if (place->ID() == _id) _isOnFinalPosition = true;
    else _lastItemPlace = place;
}

void PuzzleItem::OnTriggerEnd(Collider& other) {
    PuzzleItemPlace* place = other.GetComponent<PuzzleItemPlace>();
    if (!place) return;
    if (place->ID() == _id) _isOnFinalPosition = false;
    // A newer wrong place may already be recorded: moving from place 2 to 3, the end of the
    // contact with 2 must leave 3 in place.
    if (place == _lastItemPlace.Get()) _lastItemPlace.Reset();
}

}  // namespace boltsquad
