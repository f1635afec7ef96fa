// What parsing a script keeps in memory at its peak, measured by replacing the global allocation
// functions of this test executable: a script costs a few times its size, not many.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/script_runner.h"

namespace {
std::atomic<std::size_t> live{0}, peak{0};
}  // namespace

// These functions are the allocation functions: the memory they free is memory they took.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    std::size_t now = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    for (std::size_t seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
    }
    return p;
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
void operator delete(void* p) noexcept {
    if (!p) return;
    live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace boltsquad {
namespace {

TEST(ScriptParseMemory, AScriptCostsAFewTimesItsSize) {
    const std::string lines[] = {"dump\n",
                                 "press 540 960\n",
                                 "key down A\n",
                                 "wait 1s\n",
                                 "click GetFightersButton\n",
                                 "move cell 1 0 0\n",
                                 "wait 1\n",
                                 "\n"};
    std::string text;
    for (int n = 0; text.size() < (1u << 20); ++n) text += lines[n % std::size(lines)];
    ScriptRunner runner;
    const std::size_t before = live.load();
    peak.store(before);
    ASSERT_FALSE(runner.Parse(text));
    const std::size_t cost = peak.load() - before;
    EXPECT_LT(cost, 3 * text.size()) << cost << " bytes at the peak for a script of " << text.size();
}

}  // namespace
}  // namespace boltsquad
