/*
 * Sorts enabled renderers and particle effects into one list per kind. Each item carries a
 * DrawSlot with its own index, which lets Erase find it without a search, so slots and lists must
 * change together.
 */
#include "engine/render/draw_list.h"

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"

namespace boltsquad {
namespace {

template <class T>
void Insert(std::vector<T*>& list, T& item, DrawSlot& slot) {
    // An item that already has an index is left alone, so adding twice lists it once.
    if (slot.Index >= 0) return;
    slot.Index = static_cast<int>(list.size());
    list.push_back(&item);
}

// Swaps the last entry into the freed place; `slotOf` finds that entry's slot to update it.
template <class T, class SlotOf>
void Erase(std::vector<T*>& list, T& item, DrawSlot& slot, SlotOf&& slotOf) {
    const int index = slot.Index;
    // An unlisted item, or a slot that doesn't point at this item, changes nothing.
    if (index < 0 || index >= static_cast<int>(list.size()) || list[index] != &item) return;
    T* last = list.back();
    list[index] = last;
    // Removing B from A, B, C, D puts D at index 1 and updates D's slot. The item's own slot is
    // cleared afterwards, so it still ends at -1 when the item was itself last.
    slotOf(*last).Index = index;
    list.pop_back();
    slot.Index = -1;
}

}  // namespace

void DrawList::Add(Renderer& renderer, DrawSlot& slot) {
    // The concrete type picks the list; a renderer of another kind is not listed.
    if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) Insert(_meshes, *mesh, slot);
    else if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) Insert(_lines, *line, slot);
    else if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) Insert(_sprites, *sprite, slot);
}

void DrawList::Remove(Renderer& renderer, DrawSlot& slot) {
    auto slotOf = [](Renderer& r) -> DrawSlot& { return r.ListSlot(); };
    if (auto* mesh = dynamic_cast<MeshRenderer*>(&renderer)) Erase(_meshes, *mesh, slot, slotOf);
    else if (auto* line = dynamic_cast<LineRenderer*>(&renderer)) Erase(_lines, *line, slot, slotOf);
    else if (auto* sprite = dynamic_cast<SpriteRenderer*>(&renderer)) Erase(_sprites, *sprite, slot, slotOf);
}

void DrawList::Add(ParticleEffect& effect, DrawSlot& slot) { Insert(_effects, effect, slot); }

void DrawList::Remove(ParticleEffect& effect, DrawSlot& slot) {
    Erase(_effects, effect, slot, [](ParticleEffect& e) -> DrawSlot& { return e.ListSlot(); });
}

}  // namespace boltsquad
