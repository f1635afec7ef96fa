#include "engine/render/renderer.h"

#include <string>

#include "engine/core/log.h"

namespace boltsquad {

MaterialList::MaterialList(const MaterialList& other) {
    _materials.reserve(other._materials.size());
    for (auto& m : other._materials) _materials.push_back(std::make_unique<Material>(*m));
}

MaterialList& MaterialList::operator=(const MaterialList& other) {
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

}  // namespace boltsquad
