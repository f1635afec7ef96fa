/*
 * Reads the game's settings from the query part of a page's address. The query is cut at each '&',
 * the name and value are decoded, and the value is checked by the rule for its name. A value that
 * passes is stored in the PageAddress; one that does not adds a line to Problems and parsing goes
 * on, so one bad parameter does not cost the others.
 */
#include "app/page_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace boltsquad {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The first character must be a digit because from_chars would accept a minus sign for a signed
// type. The whole text must be used up, so 12x is refused, and so is a number too large for T.
template <class T>
std::optional<T> Number(std::string_view text) {
    T value{};
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A plain file name: letters, digits, '-', '_' and '.', and no name made of dots alone.
bool IsPlainName(std::string_view name) {
    // Slashes are not among the allowed characters and names such as .. are refused, so a name
    // that passes cannot lead out of its folder.
    if (name.empty() || name.find_first_not_of('.') == std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

bool IsSceneName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// Quotes a value for a problem line, its control bytes shown as '?'.
std::string Quoted(std::string_view value) {
    // At most 80 bytes of the value are shown, with dots marking a cut.
    std::string out = "\"";
    for (char c : value.substr(0, 80)) out += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    return out + (value.size() > 80 ? "...\"" : "\"");
}

}  // namespace

// %2F becomes 2 * 16 + 15 = 47, a slash. A '%' without two hex digits after it is kept as it
// stands, so 100% comes through unchanged.
std::string DecodeAddressValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0 &&
                   HexDigit(value[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

PageAddress ParsePageAddress(std::string_view query) {
    PageAddress address;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    auto problem = [&](const std::string& name, const std::string& value, const std::string& why) {
        address.Problems.push_back("the page's address: " + name + "=" + Quoted(value) + " " + why +
                                   "; left out");
    };
    while (!query.empty()) {
        // Without another '&' the pair runs to the end. For a=1&b, amp is 3 and four characters
        // are removed, leaving b.
        const std::size_t amp = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, amp);
        query.remove_prefix(std::min(amp + 1, query.size()));
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        // Decoding follows the splitting, so an encoded %26 or %3D stays part of its value. A name
        // without '=' has an empty value.
        const std::string name = DecodeAddressValue(pair.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : DecodeAddressValue(pair.substr(eq + 1));
        if (name == "seed") {
            if (auto seed = Number<std::uint64_t>(value)) address.Seed = *seed;
            else problem(name, value, "is not a whole number of 0 or more");
        } else if (name == "frames") {
            if (auto frames = Number<int>(value)) address.Frames = *frames;
            else problem(name, value, "is not a whole number of 0 or more");
        } else if (name == "speed") {
            auto speed = Number<int>(value);
            if (speed && *speed >= 1 && *speed <= MaxPageSpeed) address.Speed = *speed;
            else problem(name, value, "is not a whole number from 1 to " + std::to_string(MaxPageSpeed));
        } else if (name == "scene") {
            if (IsSceneName(value)) address.Scene = value;
            else problem(name, value, "is not a scene's name");
        } else if (name == "script") {
            // A later script replaces an earlier one even when it is refused, whereas the other
            // parameters keep their last good value. ScriptAsked stays true, so a refused script
            // can be told from none.
            address.ScriptFile.reset();
            address.ScriptText.reset();
            address.ScriptAsked = true;
            if (value.find_first_of(" \n") != std::string::npos) {
                address.ScriptText = value;
            } else if (value.rfind(PackedScripts, 0) == 0 &&
                       IsPlainName(value.substr(PackedScripts.size()))) {
                address.ScriptFile = value;
            } else {
                problem(name, value,
                        "names no script packed with the page (docs/scripts/NAME) and is no script's text");
            }
        } else {
            problem(name, value, "is not a parameter of the game's");
        }
    }
    return address;
}

}  // namespace boltsquad
