#pragma once
// JSON read from files the game does not control (assets, preferences, tools' input), with the
// limits a parser alone does not keep.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace boltsquad {

// The deepest nesting of arrays and objects in the text (strings are skipped), found in one pass
// without parsing, so that a file nested a million deep is refused before it costs memory.
std::size_t JsonNesting(std::string_view text);

// Parses `text` after checking that it nests at most `maxDepth` deep. Throws std::runtime_error
// ("nested 40 deep; at most 16 is allowed") or nlohmann's parse_error (invalid text, invalid UTF-8).
template <class Json = nlohmann::json>
Json ParseJsonText(std::string_view text, std::size_t maxDepth);

// A dump that never throws: text that is not UTF-8 is written with replacement characters.
template <class Json>
std::string DumpJson(const Json& json, int indent = -1) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace boltsquad
