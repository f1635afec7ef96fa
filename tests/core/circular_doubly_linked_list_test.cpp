/*
 * Runs a circular doubly linked list through adds and removes and compares it with a plain vector
 * that receives the same changes. The table-driven test checks links, contents and count after
 * each step, so a failure names the operation that broke the circle. The remaining tests cover the
 * single self-linked node, clearing, and the independence of copies and moved lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/circular_doubly_linked_list.h"

namespace boltsquad {
namespace {

// Relies on the iterators ending after one lap, although the nodes themselves form a closed ring.
std::vector<std::string> Elements(const CircularDoublyLinkedList<std::string>& list) {
    return {list.begin(), list.end()};
}

// One step of a sequence: "+x" adds x, "-x" removes x (and says whether it was there).
struct Step {
    std::string Op;
    // Read for removals alone. The default of true means that a step spells it out when the value
    // is absent, as in {"-z", false}.
    bool Removed = true;
};

struct SequenceCase {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<std::string> Final;
};

class ListSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

// After every add and remove the circle holds: once around from the head and back, the head's
// Previous is the last node, each Next.Previous is the node, and it matches a plain list.
TEST_P(ListSequenceTest, InvariantHoldsAfterEveryAddAndRemove) {
    CircularDoublyLinkedList<std::string> list;
    std::vector<std::string> model;
    for (const Step& step : GetParam().Steps) {
        // Op needs at least its sign character, because substr(1) throws on an empty string.
        const std::string value = step.Op.substr(1);
        if (step.Op[0] == '+') {
            list.Add(value);
            model.push_back(value);
        } else {
            EXPECT_EQ(list.Remove(value), step.Removed) << step.Op;
            // The model drops the first equal element, as the list must. The check against end()
            // is needed because a missing value may not be erased.
            if (auto it = std::find(model.begin(), model.end(), value); it != model.end()) model.erase(it);
        }
        // Stops the test here on broken links, since the enumeration below might otherwise never
        // come back to its end.
        ASSERT_TRUE(list.InvariantHolds()) << "after " << step.Op;
        EXPECT_EQ(Elements(list), model) << "after " << step.Op;
        EXPECT_EQ(list.Count(), static_cast<int>(model.size()));
        EXPECT_EQ(list.IsEmpty(), model.empty());
        // An empty list has a null head and an empty model has no back(), so neither may be read
        // then.
        if (!model.empty()) {
            EXPECT_EQ(list.Head()->Previous->Data, model.back());
        }
    }
    // Final is written out in the table, so the result doesn't rest on the model alone.
    EXPECT_EQ(Elements(list), GetParam().Final);
}

// Adding a, b, a and removing a leaves b, a, which shows that the search starts at the head. The
// last case removes d at the tail, a at the head and c at the tail, which leaves b.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ListSequenceTest,
    ::testing::Values(SequenceCase{"RemoveTheHeadMovesItOn", {{"+a"}, {"+b"}, {"+c"}, {"-a"}}, {"b", "c"}},
                      SequenceCase{"RemoveTheOnlyElementEmptiesIt", {{"+a"}, {"-a"}}, {}},
                      SequenceCase{"RemoveTheLast", {{"+a"}, {"+b"}, {"+c"}, {"-c"}}, {"a", "b"}},
                      SequenceCase{"RemoveFromTheMiddle", {{"+a"}, {"+b"}, {"+c"}, {"-b"}}, {"a", "c"}},
                      SequenceCase{"RemoveTakesTheFirstEqual", {{"+a"}, {"+b"}, {"+a"}, {"-a"}}, {"b", "a"}},
                      SequenceCase{"RemoveAMissingOne", {{"-a", false}, {"+a"}, {"-z", false}}, {"a"}},
                      SequenceCase{"EmptiedThenRefilled",
                                   {{"+a"}, {"+b"}, {"-a"}, {"-b"}, {"-b", false}, {"+c"}, {"+d"}},
                                   {"c", "d"}},
                      SequenceCase{"DownToOneFromEitherEnd",
                                   {{"+a"}, {"+b"}, {"+c"}, {"+d"}, {"-d"}, {"-a"}, {"-c"}},
                                   {"b"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CircularDoublyLinkedList, TheOneElementRemoveLeavesAnEmptyListThatEnumeratesNothing) {
    CircularDoublyLinkedList<int> list;
    list.Add(5);
    // A lone node is its own neighbour on both sides, so removing it must null the head instead of
    // moving it to Next.
    EXPECT_EQ(list.Head()->Next, list.Head());
    EXPECT_EQ(list.Head()->Previous, list.Head());
    EXPECT_TRUE(list.Remove(5));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_FALSE(list.Remove(5));
    EXPECT_FALSE(list.Contains(5));
}

TEST(CircularDoublyLinkedList, ContainsAndClear) {
    CircularDoublyLinkedList<int> list;
    for (int v : {1, 2, 3}) list.Add(v);
    EXPECT_TRUE(list.Contains(3));
    EXPECT_FALSE(list.Contains(4));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.InvariantHolds());
    // Adding after Clear shows that the list starts a new circle and keeps no link to the old
    // nodes.
    list.Add(9);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ((std::vector<int>{list.begin(), list.end()}), std::vector<int>{9});
}

TEST(CircularDoublyLinkedList, CopiesAreDeepAndMovesEmptyTheSource) {
    CircularDoublyLinkedList<int> list;
    for (int v : {1, 2, 3}) list.Add(v);
    CircularDoublyLinkedList<int> copy = list;
    // Removing the head of the copy would damage the source if the two shared nodes.
    copy.Remove(1);
    EXPECT_EQ((std::vector<int>{list.begin(), list.end()}), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(copy.InvariantHolds());
    CircularDoublyLinkedList<int> moved = std::move(list);
    // Reading the source after the move is intended: it must be a valid, empty list.
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(moved.Count(), 3);
    // Assigning over a filled list must replace its three elements with the two of the copy, not
    // append them.
    moved = copy;
    EXPECT_EQ((std::vector<int>{moved.begin(), moved.end()}), (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace boltsquad
