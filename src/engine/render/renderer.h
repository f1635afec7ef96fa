#pragma once
// The base of everything the window backend draws from a scene object: the material instances
// the renderer owns, a visible flag and a sorting order. Headless, a renderer is plain state.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/material.h"
#include "engine/render/draw_list.h"

namespace boltsquad {

// Material instances owned one by one, so that each keeps its address (and its handles and
// colour tweens) while the list is read and written. Copying the list copies the materials:
// a copy of a template owns materials of its own.
class MaterialList {
public:
    MaterialList() = default;
    MaterialList(const MaterialList& other);
    MaterialList& operator=(const MaterialList& other);
    MaterialList(MaterialList&&) noexcept = default;
    MaterialList& operator=(MaterialList&&) noexcept = default;

    std::size_t Count() const { return _materials.size(); }
    bool Empty() const { return _materials.empty(); }
    // The material at `index`, or null (with a log line) when there is none.
    Material* At(std::size_t index) const;
    // Copies `material`'s name and properties into slot `index`. The slot's instance stays the
    // same object, so handles and tweens on it keep working. Out of range is logged and ignored.
    void Set(std::size_t index, const Material& material);
    Material& Add(const Material& material);
    // Grows with default materials or drops the last ones.
    void Resize(std::size_t count);
    void Clear() { _materials.clear(); }
    std::vector<Material*> All() const;

private:
    std::vector<std::unique_ptr<Material>> _materials;
};

class Renderer : public ComponentKind<Renderer> {
public:
    // ---- Materials
    std::size_t MaterialCount() const { return _materials.Count(); }
    // The material at `index` (the first by default), or null with a log line when there is none.
    Material* GetMaterial(std::size_t index = 0) const { return _materials.At(index); }
    std::vector<Material*> Materials() const { return _materials.All(); }
    // Copies `material` into slot `index`; the instance in the slot stays the same object.
    void SetMaterial(std::size_t index, const Material& material) { _materials.Set(index, material); }
    Material& AddMaterial(const Material& material) { return _materials.Add(material); }
    void SetMaterialCount(std::size_t count) { _materials.Resize(count); }
    // A copy's materials stand for the original's, so handles to them follow the copy.
    void PairOwnedTargets(const Component& original, OwnedPairs& out) const override {
        auto* from = dynamic_cast<const Renderer*>(&original);
        if (!from) return;
        for (std::size_t i = 0; i < MaterialCount() && i < from->MaterialCount(); ++i)
            out.emplace_back(from->GetMaterial(i)->Token().get(), GetMaterial(i)->Token());
    }

    // Drawn only when this is true and the component is active and enabled.
    bool Visible = true;
    // Higher orders draw later (on top) among renderers of the same pass.
    int SortingOrder = 0;

    // What the backend checks before drawing.
    bool IsDrawn() const { return Visible && IsActiveAndEnabled(); }

    // Enabled renderers are listed for the window (DrawList).
    void OnEnable() override;
    void OnDisable() override;
    DrawSlot& ListSlot() { return _slot; }

protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;

private:
    MaterialList _materials;
    DrawSlot _slot;
};

}  // namespace boltsquad
