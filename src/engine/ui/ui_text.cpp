/*
 * Estimates a label's size by counting characters and line breaks.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>

namespace boltsquad {

int Text::LineCount() const {
    if (Value.empty()) return 0;
    // A break at the very end still opens a line: "a\n" counts 2.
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
    float size = static_cast<float>(std::max(FontSize, 1));
    // "ab\ncde" at size 36 is 3 * 36 * 0.5 = 54 wide.
    return {static_cast<float>(longest) * size * CharacterAdvance,
            static_cast<float>(LineCount()) * size * LineHeight};
}

}  // namespace boltsquad
