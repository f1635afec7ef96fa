#pragma once
// A text label. Headless there is no font: the size of a text is estimated from a fixed advance
// per character and a fixed line height, so layout and tests have numbers to work with.
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/ui_element.h"

namespace boltsquad {

class Text : public ComponentOf<Text, Graphic> {
public:
    // Advance of one character and height of one line, as fractions of the font size.
    static constexpr float CharacterAdvance = 0.5f;
    static constexpr float LineHeight = 1.2f;

    Text() { RaycastTarget = false; }
    explicit Text(std::string text, int fontSize = 36) : Text() {
        Value = std::move(text);
        FontSize = fontSize;
    }

    std::string Value;
    int FontSize = 36;  // canvas units; values below 1 count as 1
    UiAlignment Alignment = UiAlignment::UpperLeft;

    // Width of the longest line (counted in UTF-8 characters) and height of all lines, in canvas units.
    glm::vec2 PreferredSize() const;
    int LineCount() const;
};

// A text label as a new child of `parent`, placed by UiRect::Place(anchor, position, box, pivot),
// aligned and coloured as given: the building block of authored screens.
Text& AddText(SceneObject& parent, const std::string& name, const std::string& value, int size,
              glm::vec2 anchor, glm::vec2 position, glm::vec2 box, UiAlignment alignment,
              Colour colour = Colour(1), glm::vec2 pivot = {0.5f, 0.5f});

}  // namespace boltsquad
