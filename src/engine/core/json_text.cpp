/*
 * Puts a depth check in front of nlohmann's parser: the scan keeps two counters and two flags
 * however long the text is, and parsing starts only when its result is within the limit.
 */
#include "engine/core/json_text.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace boltsquad {

std::size_t JsonNesting(std::string_view text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped quote does not end the string: in ["\"["] the second bracket is still
            // text, so the answer is 1.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

template <class Json>
Json ParseJsonText(std::string_view text, std::size_t maxDepth) {
    if (std::size_t depth = JsonNesting(text); depth > maxDepth)
        throw std::runtime_error("nested " + std::to_string(depth) + " deep; at most " +
                                 std::to_string(maxDepth) + " is allowed");
    return Json::parse(text);
}

// The template's body is visible only here, so another Json type needs its own line to link.
template nlohmann::json ParseJsonText<nlohmann::json>(std::string_view, std::size_t);
template nlohmann::ordered_json ParseJsonText<nlohmann::ordered_json>(std::string_view, std::size_t);

}  // namespace boltsquad
