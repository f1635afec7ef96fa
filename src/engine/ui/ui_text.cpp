/*
 * Estimates a label's size from its characters and lines, and builds labels as new child objects.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>

#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

int Text::LineCount() const {
    if (Value.empty()) return 0;
    // A trailing newline opens a further line: "a\n" counts as 2.
    return 1 + static_cast<int>(std::count(Value.begin(), Value.end(), '\n'));
}

glm::vec2 Text::PreferredSize() const {
    int longest = 0;
    int current = 0;
    for (unsigned char c : Value) {
        if (c == '\n') {
            current = 0;
        } else if ((c & 0xC0) != 0x80) {  // continuation bytes belong to the character before
            longest = std::max(longest, ++current);
        }
    }
    // For "ab\nc" at font size 10 the longest line is 2 characters and there are 2 lines, so the
    // size is 2 * 10 * 0.5 = 10 wide and 2 * 10 * 1.2 = 24 high.
    float size = static_cast<float>(std::max(FontSize, 1));
    return {static_cast<float>(longest) * size * CharacterAdvance,
            static_cast<float>(LineCount()) * size * LineHeight};
}

Text& AddText(SceneObject& parent, const std::string& name, const std::string& value, int size,
              glm::vec2 anchor, glm::vec2 position, glm::vec2 box, UiAlignment alignment, Colour colour,
              glm::vec2 pivot) {
    SceneObject& object = CreateObject(name, &parent);
    object.AddComponent<UiRect>().Place(anchor, position, box, pivot);
    Text& text = object.AddComponent<Text>(value, size);
    text.Alignment = alignment;
    text.SetColour(colour);
    return text;
}

}  // namespace boltsquad
