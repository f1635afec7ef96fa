#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/doubly_linked_stacks.h"

namespace boltsquad {
namespace {

struct WalkCase {
    const char* Name;
    std::vector<int> List1;
    std::vector<int> List2;
    int Behind;  // left behind the selection by collecting
    int Ahead;
    std::string Moves;  // 'n' for Next, 'p' for Previous
    std::vector<int> Answers;
};

class StacksWalkTest : public ::testing::TestWithParam<WalkCase> {};

// Collecting puts both lists on the stack behind and moves the top ⌊n/2⌋ + 1 ahead; the first
// list's first element is selected. At either end the selection stays.
TEST_P(StacksWalkTest, NextAndPreviousWalkTheCollectedElements) {
    const WalkCase& c = GetParam();
    DoublyLinkedStacks<int> stacks(c.List1, c.List2);
    EXPECT_EQ(stacks.SelectedObj(), c.List1.front());
    EXPECT_EQ(stacks.BehindCount(), c.Behind);
    EXPECT_EQ(stacks.AheadCount(), c.Ahead);
    std::vector<int> answers;
    for (char move : c.Moves) answers.push_back(move == 'n' ? stacks.Next() : stacks.Previous());
    EXPECT_EQ(answers, c.Answers);
    EXPECT_EQ(stacks.SelectedObj(), answers.back());
}

INSTANTIATE_TEST_SUITE_P(Walks, StacksWalkTest,
                         ::testing::Values(
                             // Behind (top last): 1 2; ahead (top first): 3 4 5.
                             WalkCase{"FiveElements", {1, 2}, {3, 4, 5}, 2, 3, "nnnn", {3, 4, 5, 5}},
                             WalkCase{"BackAndForth", {1, 2}, {3, 4, 5}, 2, 3, "npp", {3, 1, 2}},
                             WalkCase{"PreviousPastTheFirstStays", {1, 2, 3}, {}, 1, 2, "ppp", {1, 1, 1}},
                             WalkCase{"OneElement", {7}, {}, 0, 1, "nnp", {7, 7, 7}},
                             WalkCase{"FirstListAloneOfTwo", {1, 2}, {}, 0, 2, "nnn", {1, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct RefusalCase {
    const char* Name;
    std::vector<int> List1;
    std::vector<int> List2;
};

class StacksRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Without a first element there is nothing to select: refused, never read past the end.
TEST_P(StacksRefusalTest, AnEmptyFirstListIsRefused) {
    const RefusalCase& c = GetParam();
    EXPECT_THROW(DoublyLinkedStacks<int>(c.List1, c.List2), std::invalid_argument);

    DoublyLinkedStacks<int> stacks({1, 2}, {3});
    EXPECT_THROW(stacks.ToLinkedList(c.List1, c.List2), std::invalid_argument);
    EXPECT_EQ(stacks.SelectedObj(), 1);  // the cursor is as it was
    EXPECT_EQ(stacks.BehindCount() + stacks.AheadCount(), 3);
    EXPECT_EQ(stacks.Next(), 2);
}

INSTANTIATE_TEST_SUITE_P(Lists, StacksRefusalTest,
                         ::testing::Values(RefusalCase{"BothEmpty", {}, {}},
                                           RefusalCase{"OnlyTheSecondFilled", {}, {1, 2}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DoublyLinkedStacks, ToLinkedListStartsOver) {
    DoublyLinkedStacks<std::string> stacks({"a"}, {"b", "c"});
    stacks.Next();
    stacks.ToLinkedList({"x", "y", "z"}, {});
    EXPECT_EQ(stacks.SelectedObj(), "x");
    EXPECT_EQ(stacks.BehindCount(), 1);
    EXPECT_EQ(stacks.Next(), "y");
}

}  // namespace
}  // namespace boltsquad
