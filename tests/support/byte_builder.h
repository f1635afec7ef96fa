#pragma once
// Little-endian bytes spelled out by hand, to build and check save-file records byte by byte.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace boltsquad::testing {

struct Bytes {
    std::string S;
    Bytes& U8(int v) {
        S.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& F64(double d) {
        std::uint64_t b;
        std::memcpy(&b, &d, 8);
        for (int i = 0; i < 8; ++i) U8(static_cast<int>((b >> (8 * i)) & 0xFF));
        return *this;
    }
    // Length-prefixed: every name here is shorter than 16384 bytes, so one or two length bytes.
    Bytes& Str(std::string_view t) {
        if (t.size() < 128) {
            U8(static_cast<int>(t.size()));
        } else {
            U8(static_cast<int>((t.size() & 0x7F) | 0x80)).U8(static_cast<int>(t.size() >> 7));
        }
        S.append(t);
        return *this;
    }
    // The stream header: root id, header id -1, version 1.0.
    Bytes& Header(std::int32_t root) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
};

}  // namespace boltsquad::testing
