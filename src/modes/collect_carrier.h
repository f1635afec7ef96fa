#pragma once
// The walking character's carrier: goods it walks into go onto the stack on its back, one slot
// of its back's grid each, bottom up, while a slot is free. Taking one out takes the top one.
// An item on the back is attached (IMovable) and its colliders are off, so it touches nothing.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "modes/collect_grid_container.h"
#include "modes/collect_movable.h"

namespace boltsquad {

class PlayerCarrier : public ComponentOf<PlayerCarrier>, public ICarrier {
public:
    Handle<GridContainer> _back;  // the stack's slots

    boltsquad::CarrierType CarrierType() const override { return boltsquad::CarrierType::player; }
    // The player wants nothing in particular.
    MovableID Dream() const override { return MovableID::none; }
    bool CheckCarrierCapacity() const override;
    bool SetMovableObject(MovableObject& obj) override;
    MovableObject* GetMovableObject() override;
    MovableObject* GetMovableObject(MovableID movableID) override;
    SceneObject& GetTransform() override { return Object(); }
    // The player walks where the player steers: it takes no destinations.
    void SetDestination(glm::vec3 /*position*/) override {}
    void GoTo(glm::vec3 /*position*/) override {}

    // The goods on the back, bottom up.
    std::vector<MovableObject*> Carried();
    int CarriedCount() { return static_cast<int>(Carried().size()); }
    // How many the back holds at most (its grid's slots; 0 before the grid is laid out).
    int Capacity() const;

    void OnTriggerBegin(Collider& other) override;

private:
    MovableObject* TakeOut(std::size_t index);
    void PruneGone();

    std::vector<Handle<MovableObject>> _carried;
};

// Switches every collider of the object and its children on or off.
void SetCollidersEnabled(SceneObject& object, bool enabled);

}  // namespace boltsquad
