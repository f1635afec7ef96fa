/*
 * Keeps a renderer's materials in separately allocated slots and lists the renderer for drawing
 * while it is enabled. Growing the list moves only the pointers, so material addresses handed out
 * by At, Add and All hold until their slot is removed or the list is replaced.
 */
#include "engine/render/renderer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

MaterialList::MaterialList(const MaterialList& other) {
    _materials.reserve(other._materials.size());
    for (auto& m : other._materials) _materials.push_back(std::make_unique<Material>(*m));
}

MaterialList& MaterialList::operator=(const MaterialList& other) {
    // The copy is complete before the move assignment replaces the old materials, so a failed
    // allocation leaves this list unchanged.
    if (this != &other) *this = MaterialList(other);
    return *this;
}

Material* MaterialList::At(std::size_t index) const {
    if (index >= _materials.size()) {
        Log::Warning("Renderer has no material " + std::to_string(index) + " (it has " +
                     std::to_string(_materials.size()) + ")");
        return nullptr;
    }
    return _materials[index].get();
}

void MaterialList::Set(std::size_t index, const Material& material) {
    Material* slot = At(index);
    // At has already logged a bad index. Passing the slot's own material is a no-op.
    if (slot && slot != &material) *slot = material;  // assignment keeps the slot's handle token
}

Material& MaterialList::Add(const Material& material) {
    _materials.push_back(std::make_unique<Material>(material));
    return *_materials.back();
}

void MaterialList::Resize(std::size_t count) {
    while (_materials.size() > count) _materials.pop_back();
    while (_materials.size() < count) _materials.push_back(std::make_unique<Material>("Default"));
}

std::vector<Material*> MaterialList::All() const {
    std::vector<Material*> out;
    out.reserve(_materials.size());
    for (auto& m : _materials) out.push_back(m.get());
    return out;
}

void Renderer::OnEnable() {
    if (Object().IsLive()) Object().Store().Owner()->System<DrawList>().Add(*this, _slot);
}

void Renderer::OnDisable() {
    // Unlike OnEnable, this only looks the list up, and does nothing when the engine or the list
    // is absent.
    if (Engine* engine = Object().Store().Owner())
        if (auto* list = engine->FindSystem<DrawList>()) list->Remove(*this, _slot);
}

}  // namespace boltsquad
