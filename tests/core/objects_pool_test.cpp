/*
 * Checks the containers that hold pooled objects. ObjectsPoolQueue keeps a list of levels, with
 * level 0 the most urgent: Enqueue picks a level by order, and Dequeue takes the oldest object of
 * the first level that has one. Two parameterized suites cover those two halves, and single tests
 * cover the defaults and a bad level count. ObjectsPool is tested for removal by value and by
 * predicate, and a pooled scene object for being switched off on return.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/objects_pool.h"
#include "core/objects_pool_queue.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {
namespace {

// Copies the levels into plain vectors, most urgent first, so that a whole queue can be compared
// at once.
std::vector<std::vector<std::string>> Levels(const ObjectsPoolQueue<std::string>& queue) {
    std::vector<std::vector<std::string>> out;
    for (const auto& level : queue.Pools()) out.emplace_back(level.begin(), level.end());
    return out;
}

struct LevelCase {
    const char* Name;
    int Levels;
    // Passed to Enqueue as it is, so it may lie outside the levels: with 2 levels, 5 lands in
    // level 1 and -3 in level 0.
    int Order;
    std::size_t ExpectedLevel;
};

class QueueLevelTest : public ::testing::TestWithParam<LevelCase> {};

// An order below 1 means the most urgent level; one at or past the last level means the last.
TEST_P(QueueLevelTest, EnqueueWithAnOrderPicksTheLevel) {
    const LevelCase& c = GetParam();
    ObjectsPoolQueue<std::string> queue(8, c.Levels);
    queue.Enqueue("x", c.Order);
    // The other levels are expected to be empty, so an object stored in two levels would fail as
    // well.
    std::vector<std::vector<std::string>> expected(static_cast<std::size_t>(c.Levels));
    expected[c.ExpectedLevel] = {"x"};
    EXPECT_EQ(Levels(queue), expected);
}

// googletest builds test names from Name, so it must be unique within the suite and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Orders, QueueLevelTest,
    ::testing::Values(LevelCase{"PastTheLastGoesLast", 2, 5, 1}, LevelCase{"AtTheCountGoesLast", 3, 3, 2},
                      LevelCase{"ZeroIsTheFirst", 2, 0, 0}, LevelCase{"NegativeIsTheFirst", 2, -3, 0},
                      LevelCase{"OneIsTheSecond", 3, 1, 1}, LevelCase{"AMiddleLevel", 4, 2, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

struct ServeCase {
    const char* Name;
    std::vector<std::pair<std::string, int>> Enqueued;  // (object, order)
    // Its length also sets how often Dequeue is called; a nullopt stands for a call on an empty
    // queue.
    std::vector<std::optional<std::string>> Dequeued;
};

class QueueServeTest : public ::testing::TestWithParam<ServeCase> {};

// Dequeue serves the front of the most urgent non-empty level, then nothing once all are empty.
TEST_P(QueueServeTest, DequeueServesLevelsInOrder) {
    const ServeCase& c = GetParam();
    ObjectsPoolQueue<std::string> queue;
    for (const auto& [object, order] : c.Enqueued) queue.Enqueue(object, order);
    std::vector<std::optional<std::string>> served;
    for (std::size_t i = 0; i < c.Dequeued.size(); ++i) {
        // Peek must leave the object in place, or Dequeue would return the one behind it.
        const auto peeked = queue.Peek();
        served.push_back(queue.Dequeue());
        EXPECT_EQ(peeked, served.back()) << "Peek shows what Dequeue takes";
    }
    EXPECT_EQ(served, c.Dequeued);
}

// In the first-in-first-out case, -1 is raised to level 0, so "b" keeps its place between "a" and
// "c".
INSTANTIATE_TEST_SUITE_P(
    Levels, QueueServeTest,
    ::testing::Values(
        ServeCase{"EmptyFirstLevelServesTheSecond", {{"a", 1}, {"b", 1}}, {"a", "b", std::nullopt}},
        ServeCase{"FirstLevelBeforeTheSecond", {{"late", 1}, {"urgent", 0}}, {"urgent", "late"}},
        ServeCase{"FirstInFirstOutWithinALevel", {{"a", 0}, {"b", -1}, {"c", 0}}, {"a", "b", "c"}},
        ServeCase{"EmptyQueueServesNothing", {}, {std::nullopt, std::nullopt}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ObjectsPoolQueue, DefaultsToTwoLevelsOf64AndEnqueueLastUsesTheLast) {
    ObjectsPoolQueue<int> queue;
    EXPECT_EQ(queue.Pools().size(), 2u);
    // 64 although nothing has been added: this is the configured size, not the number of objects
    // held.
    EXPECT_EQ(queue.ObjectsCount(), 64);
    queue.EnqueueLast(7);
    queue.Enqueue(3);
    EXPECT_EQ(queue.Pools()[0].front(), 3);
    EXPECT_EQ(queue.Pools()[1].front(), 7);
}

// A queue without levels would have nowhere to put anything.
TEST(ObjectsPoolQueue, FewerThanOneLevelIsLoggedAndMadeOne) {
    // Has to exist before the queue, whose constructor writes the message.
    LogCapture log;
    ObjectsPoolQueue<int> queue(4, 0);
    EXPECT_TRUE(log.Contains("at least one level"));
    ASSERT_EQ(queue.Pools().size(), 1u);
    // With one level left, order 3 falls into level 0, so 1 is served ahead of 2 simply because it
    // came first.
    queue.Enqueue(1, 3);
    queue.Enqueue(2);
    EXPECT_EQ(queue.Dequeue(), 1);
    EXPECT_EQ(queue.Dequeue(), 2);
}

TEST(ObjectsPool, RemoveTakesTheFirstEqualAndRemoveAllCountsWhatWent) {
    ObjectsPool<int> pool(4);
    // Six objects go into a pool made with 4 and stay there, so that number is no upper limit.
    for (int v : {1, 2, 1, 3, 4, 1}) pool.Add(v);
    EXPECT_TRUE(pool.Remove(1));
    EXPECT_EQ(pool.Pool(), (std::vector<int>{2, 1, 3, 4, 1}));
    EXPECT_FALSE(pool.Remove(9));
    // Takes 1, 4 and 1 out of {2, 1, 3, 4, 1}; the rest keep their order.
    EXPECT_EQ(pool.RemoveAll([](int v) { return v == 1 || v == 4; }), 3);
    EXPECT_EQ(pool.Pool(), (std::vector<int>{2, 3}));
    EXPECT_EQ(pool.RemoveAll([](int) { return false; }), 0);
}

TEST(SimplePoolObject, ReturningToThePoolDeactivatesTheObject) {
    Engine engine;
    SceneObject& object = CreateObject(engine, "Pooled");
    // Returning switches the object off without destroying it, so the reference can still be read
    // below.
    object.AddComponent<simple_pool::PoolObject>().ReturnToPool();
    EXPECT_FALSE(object.ActiveSelf());
}

}  // namespace
}  // namespace boltsquad
