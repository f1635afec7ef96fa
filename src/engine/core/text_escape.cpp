#include "engine/core/text_escape.h"

namespace boltsquad {
namespace {

// The length of the printable UTF-8 sequence starting at `at`, or 0 when the byte there must be
// escaped.
std::size_t PlainLength(std::string_view text, std::size_t at) {
    auto b = static_cast<unsigned char>(text[at]);
    if (b < 0x20 || b == 0x7F) return 0;
    if (b < 0x80) return 1;
    // A whole sequence of the shortest form, no surrogate, nothing above U+10FFFF.
    std::size_t length = b >= 0xF0 && b < 0xF5   ? 4
                         : b >= 0xE0 && b < 0xF0 ? 3
                         : b >= 0xC2 && b < 0xE0 ? 2
                                                 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t n = 1; n < length; ++n)
        if ((static_cast<unsigned char>(text[at + n]) & 0xC0) != 0x80) return 0;
    auto second = static_cast<unsigned char>(text[at + 1]);
    if (b == 0xC2 && second < 0xA0) return 0;   // C1 control codes
    if (b == 0xE0 && second < 0xA0) return 0;   // overlong
    if (b == 0xED && second >= 0xA0) return 0;  // surrogates
    if (b == 0xF0 && second < 0x90) return 0;   // overlong
    if (b == 0xF4 && second >= 0x90) return 0;  // above U+10FFFF
    return length;
}

}  // namespace

bool IsPlainText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = PlainLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string EscapeText(std::string_view text) {
    if (IsPlainText(text)) return std::string(text);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t n = PlainLength(text, i); n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        auto b = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += Digits[b >> 4];
        out += Digits[b & 15];
    }
    return out;
}

}  // namespace boltsquad
