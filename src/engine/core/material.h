#pragma once
// A material instance: named colour and float properties ("_Color", "_Arc1"). Renderers own
// their materials; tweens and game code reach them through handles. Assigning one material to
// another copies the name and properties; the assigned instance keeps its identity, so handles
// and tweens on it stay valid.
#include <map>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/handle.h"

namespace boltsquad {

using Colour = glm::vec4;

class Material : public HandleTarget {
public:
    Material() = default;
    explicit Material(std::string name, Colour colour = Colour(1)) : Name(std::move(name)) {
        SetColour("_Color", colour);
    }

    static constexpr const char* MainColour = "_Color";

    std::string Name;

    Colour GetColour(const std::string& property) const {
        if (property == MainColour) return GetColour();
        auto it = _colours.find(property);
        return it == _colours.end() ? Colour(1) : it->second;
    }
    // "_Color", kept beside the table too: the window reads it for every mesh of every frame.
    Colour GetColour() const { return _hasMain ? _main : Colour(1); }
    void SetColour(const std::string& property, Colour value) {
        _colours[property] = value;
        if (property == MainColour) {
            _main = value;
            _hasMain = true;
        }
    }
    void SetColour(Colour value) { SetColour(MainColour, value); }
    bool HasColour(const std::string& property) const { return _colours.count(property) > 0; }
    float GetFloat(const std::string& property) const {
        auto it = _floats.find(property);
        return it == _floats.end() ? 0.0f : it->second;
    }
    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    bool HasFloat(const std::string& property) const { return _floats.count(property) > 0; }

    const std::map<std::string, Colour>& Colours() const { return _colours; }
    const std::map<std::string, float>& Floats() const { return _floats; }

private:
    std::map<std::string, Colour> _colours;
    std::map<std::string, float> _floats;
    Colour _main{1};
    bool _hasMain = false;
};

}  // namespace boltsquad
