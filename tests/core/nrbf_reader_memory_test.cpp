// What reading a stream allocates, counted by replacing the global allocation functions of this
// test executable: a stream's cost must follow the bytes it holds, not the counts it claims.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/nrbf_reader.h"
#include "support/byte_builder.h"

namespace {
std::atomic<std::size_t> allocated{0};
}  // namespace

void* operator new(std::size_t size) {
    allocated.fetch_add(size, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace boltsquad::nrbf {
namespace {

using boltsquad::testing::Bytes;

// Bytes allocated while reading `stream`, whether it reads or not.
std::size_t AllocatedReading(const std::string& stream) {
    std::size_t before = allocated.load();
    try {
        ReadGraphInPlace(stream);
    } catch (const FormatError&) {
    }
    return allocated.load() - before;
}

TEST(NrbfReaderMemory, ClaimedCountsCostNothingUntilTheirBytesArrive) {
    struct Case {
        const char* Name;
        std::string Stream;
    };
    Bytes binaryArray;  // 32 bytes: an array of a million objects, and nothing more
    binaryArray.Header(1).U8(7).I32(1).U8(0).I32(1).I32(1000000).U8(2);
    Bytes singleObject;
    singleObject.Header(1).U8(16).I32(1).I32(1000000);
    Bytes strings;
    strings.Header(1).U8(17).I32(1).I32(1000000).U8(10).U8(10);
    Bytes members;  // a class claiming a million members, with the names of three
    members.Header(1).U8(2).I32(1).Str("C").I32(1000000).Str("a").Str("b").Str("c");
    Bytes nested;  // arrays in arrays, each claiming a million elements
    nested.Header(1);
    for (int n = 1; n <= 8; ++n) nested.U8(16).I32(n).I32(1000000);
    const Case cases[] = {{"binary array", binaryArray.S},
                          {"object array", singleObject.S},
                          {"string array", strings.S},
                          {"member count", members.S},
                          {"nested arrays", nested.S}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_LT(AllocatedReading(c.Stream), 64u * 1024u);
    }
}

TEST(NrbfReaderMemory, AStreamOfManyObjectsCostsAFewTimesItsSize) {
    // A class of 2000 typed Int32 members, then its objects by ClassWithId until 2 MB.
    Bytes b;
    b.Header(1).U8(4).I32(1).Str("C").I32(2000);
    for (int n = 0; n < 2000; ++n) b.Str("m" + std::to_string(n));
    for (int n = 0; n < 2000; ++n) b.U8(0);
    for (int n = 0; n < 2000; ++n) b.U8(8);
    for (int n = 0; n < 2000; ++n) b.I32(n);
    for (int id = 2; b.S.size() < (2u << 20); ++id) {
        b.U8(1).I32(id).I32(1);
        for (int n = 0; n < 2000; ++n) b.I32(n);
    }
    b.U8(11);
    std::size_t cost = AllocatedReading(b.S);
    EXPECT_LT(cost, 16 * b.S.size()) << cost << " bytes for a stream of " << b.S.size();
}

}  // namespace
}  // namespace boltsquad::nrbf
