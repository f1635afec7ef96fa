#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace boltsquad {
namespace {

// Games played on threads of one process (the simulator, the checker's batches) all write lines
// while a test's capture listens: every line reaches it whole, and the capture can be read and
// removed while other threads still write.
TEST(LogTest, ACaptureHearsEveryLineThatThreadsWriteAtOnce) {
    constexpr int Threads = 4, Lines = 2000;
    LogCapture capture;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t)
        writers.emplace_back([t] {
            for (int n = 0; n < Lines; ++n)
                Log::Info("writer " + std::to_string(t) + " line " + std::to_string(n));
        });
    for (int n = 0; n < 100; ++n) capture.Count("writer ");  // read while they write
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(capture.Lines().size(), static_cast<std::size_t>(Threads * Lines));
    EXPECT_EQ(capture.Count("writer 3 line 1999"), 1);
}

TEST(LogTest, ACaptureRemovedWhileOthersWriteIsNotCalledAfterwards) {
    LogCapture quiet;  // keeps the busy lines off the terminal
    std::atomic<bool> stop = false;
    std::thread writer([&stop] {
        while (!stop) Log::Info("busy");
    });
    for (int n = 0; n < 200; ++n) {
        auto capture = std::make_unique<LogCapture>();
        capture->Count("busy");
        capture.reset();  // a line handed to it after this would write into freed memory
    }
    stop = true;
    writer.join();
}

}  // namespace
}  // namespace boltsquad
