/*
 * Starts an item's appear animation, if it has an animator.
 */
#include "modes/collect_movable.h"

#include "engine/render/animator.h"

namespace boltsquad {

void MovableObject::Init() {
    if (Animator* animator = _animator.Get()) animator->Play("Rescale");
}

}  // namespace boltsquad
