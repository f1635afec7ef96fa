/*
 * Parses the small texts of a binding (its groups, control path and interaction) and decides
 * whether a binding passes a mask. Trim and SplitTopLevel return views into the caller's text, and
 * the public functions copy what they keep into strings. Names are compared without case
 * throughout, by SameName or through LowerName's folded form. Only InputInteraction::Parse
 * explains a failure; a malformed control path simply comes back empty.
 */
#include "engine/input/input_binding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace boltsquad {

namespace {
std::string_view Trim(std::string_view text) {
    // The cast matters: std::isspace is undefined for a negative char, which a non-ASCII byte can
    // be.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at `separator` outside parentheses.
std::vector<std::string_view> SplitTopLevel(std::string_view text, char separator) {
    // The parts keep their blanks and may be empty. Split at commas, "Press,Tap(duration=0.3)"
    // gives two parts, while a comma inside the parentheses would not split.
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (text[i] == separator && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The tail is added even when empty, so the result has at least one part, and exactly one when
    // no separator was found.
    parts.push_back(text.substr(start));
    return parts;
}
}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal is given no end for `b` and would otherwise run
    // past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Folds bytes just as SameName does, so two names are the same exactly when their LowerName texts
// are equal. That makes it fit for keys in hashed containers.
std::string LowerName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Sets the groups alone; Matches skips the mask's empty fields.
InputBinding InputBinding::MaskByGroup(std::string group) {
    InputBinding mask;
    mask.Groups = std::move(group);
    return mask;
}

std::vector<std::string> SplitBindingGroups(std::string_view groups) {
    std::vector<std::string> out;
    for (std::string_view g : SplitTopLevel(groups, ';')) {
        g = Trim(g);
        // Blank entries are dropped: "Keyboard; ;Touch" gives "Keyboard" and "Touch".
        if (!g.empty()) out.emplace_back(g);
    }
    return out;
}

// An empty field of the mask accepts anything, and all the filled ones must agree. The composite
// flags are not compared, so a composite is judged by its own texts here.
bool InputBinding::Matches(const InputBinding& mask) const {
    if (!mask.Name.empty() && !SameName(Name, mask.Name)) return false;
    if (!mask.Id.empty() && !SameName(Id, mask.Id)) return false;
    if (!mask.Path.empty() && !SameName(Path, mask.Path)) return false;
    if (!mask.Action.empty() && !SameName(Action, mask.Action)) return false;
    if (!mask.Groups.empty()) {
        const auto mine = SplitBindingGroups(Groups);
        const auto wanted = SplitBindingGroups(mask.Groups);
        // One common group is enough: the mask "Touch;Pad" accepts a binding in "Keyboard;Pad". A
        // binding without groups fails any mask that has some.
        const bool shared = std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
            return std::any_of(mine.begin(), mine.end(),
                               [&](const std::string& m) { return SameName(m, w); });
        });
        if (!shared) return false;
    }
    return true;
}

// "<Keyboard>" and "Keyboard" both give "Keyboard"; a bracket on one side only is left in place.
std::string DeviceLayoutName(std::string_view device) {
    device = Trim(device);
    if (device.size() >= 2 && device.front() == '<' && device.back() == '>')
        device = device.substr(1, device.size() - 2);
    return std::string(device);
}

ControlPath ControlPath::Parse(std::string_view path) {
    path = Trim(path);
    // An empty Device is the sign of a path that names no control, such as a composite's
    // "2DVector".
    if (path.empty() || path.front() != '<') return {};
    const std::size_t close = path.find('>');
    if (close == std::string_view::npos) return {};
    ControlPath out;
    // In "<Keyboard>/space" the closing bracket is at index 9, so the 8 characters from index 1
    // are the device. Only the first slash after it is dropped, so "touch0/press" keeps its own.
    out.Device = std::string(path.substr(1, close - 1));
    std::string_view rest = path.substr(close + 1);
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    out.Control = std::string(rest);
    return out;
}

// Returns nothing, and sets `error`, only on failure. The messages are worded to follow the name
// of the member that holds the text.
std::optional<InputInteraction> InputInteraction::Parse(std::string_view text, std::string& error) {
    text = Trim(text);
    InputInteraction out;
    // No text is valid and gives the default interaction.
    if (text.empty()) return out;
    if (SplitTopLevel(text, ',').size() > 1) {
        error = "holds more than one interaction; a binding takes one";
        return std::nullopt;
    }
    std::string_view name = text;
    std::string_view parameters;
    if (const std::size_t open = text.find('('); open != std::string_view::npos) {
        if (text.back() != ')') {
            error = "\"" + std::string(text) + "\" lacks its closing parenthesis";
            return std::nullopt;
        }
        name = Trim(text.substr(0, open));
        // For "Tap(duration=0.3)" the parenthesis opens at 3 and the size is 17, so the 12
        // characters from index 4 are taken: "duration=0.3".
        parameters = text.substr(open + 1, text.size() - open - 2);
    }
    if (SameName(name, "Press")) {
        out.What = Kind::Press;
    } else if (SameName(name, "Tap")) {
        out.What = Kind::Tap;
    } else {
        error = "names the interaction \"" + std::string(name) + "\", which is neither \"Press\" nor \"Tap\"";
        return std::nullopt;
    }
    // "Tap" and "Tap()" mean the same and keep the default settings.
    if (Trim(parameters).empty()) return out;
    // Parameters apply in order, so the later of two with the same key wins.
    for (std::string_view parameter : SplitTopLevel(parameters, ',')) {
        const std::size_t equals = parameter.find('=');
        // Without an equals sign the whole parameter becomes the key and the value stays empty,
        // which both number checks below refuse.
        const std::string_view key = Trim(parameter.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? "" : Trim(parameter.substr(equals + 1));
        const std::string what = std::string(name) + "'s parameter \"" + std::string(Trim(parameter)) + "\"";
        if (out.What == Kind::Press && SameName(key, "behavior")) {
            int behavior = -1;
            auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), behavior);
            // from_chars stops at the first character it cannot use, so the end is compared too:
            // "1x" is refused. The range test has to come before the cast to PressBehavior.
            if (failure != std::errc{} || end != value.data() + value.size() || behavior < 0 ||
                behavior > 2) {
                error = what + " must be 0, 1 or 2";
                return std::nullopt;
            }
            out.Behavior = static_cast<PressBehavior>(behavior);
        } else if (out.What == Kind::Tap && SameName(key, "duration")) {
            // std::from_chars for floating point is not in every standard library we build with.
            std::string number(value);
            char* end = nullptr;
            // strtod needs the terminated copy. An empty value becomes NAN and fails the finite
            // test, as do "inf" and "nan"; the end test then refuses trailing text such as "0.3s".
            const double seconds = number.empty() ? NAN : std::strtod(number.c_str(), &end);
            if (!std::isfinite(seconds) || seconds <= 0 || end != number.c_str() + number.size()) {
                error = what + " must be a number of seconds above 0";
                return std::nullopt;
            }
            out.TapTime = seconds;
        } else {
            error = "gives " + what + ", which the interaction does not take";
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace boltsquad
