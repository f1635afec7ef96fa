#pragma once
// A back-and-forward cursor over two stacks: the elements behind the selection (Previous takes
// the most recent) and those ahead of it (Next takes the nearest). At either end the selection
// stays where it is.
//
// Collecting pushes the first list, then the second, onto the stack behind, moves the top
// ⌊n/2⌋ + 1 of the n elements onto the stack ahead, and selects the first list's first element.
// That needs a first list with an element in it: with an empty one there is nothing to select,
// so the constructor and ToLinkedList refuse it with std::invalid_argument (ToLinkedList then
// leaves the cursor as it was).
#include <stack>
#include <stdexcept>
#include <vector>

namespace boltsquad {

template <class T>
class DoublyLinkedStacks {
public:
    DoublyLinkedStacks(const std::vector<T>& list1, const std::vector<T>& list2) { Collect(list1, list2); }

    // The top of the stack ahead, or the selection when nothing is ahead.
    const T& Next() { return Step(_stack2, _stack1); }
    // The top of the stack behind, or the selection when nothing is behind.
    const T& Previous() { return Step(_stack1, _stack2); }

    // Starts over with the two lists.
    void ToLinkedList(const std::vector<T>& list1, const std::vector<T>& list2) { Collect(list1, list2); }

    const T& SelectedObj() const { return _selectedObj; }
    // How many elements lie behind and ahead of the selection.
    int BehindCount() const { return static_cast<int>(_stack1.size()); }
    int AheadCount() const { return static_cast<int>(_stack2.size()); }

private:
    void Collect(const std::vector<T>& list1, const std::vector<T>& list2) {
        if (list1.empty())
            throw std::invalid_argument("DoublyLinkedStacks needs a first list with at least one element");
        std::stack<T, std::vector<T>> behind;
        std::stack<T, std::vector<T>> ahead;
        for (const T& value : list1) behind.push(value);
        for (const T& value : list2) behind.push(value);
        // Moves while the moves made so far do not exceed what is left behind.
        for (std::size_t moved = 0; moved <= behind.size(); ++moved) {
            ahead.push(behind.top());
            behind.pop();
        }
        _stack1 = std::move(behind);
        _stack2 = std::move(ahead);
        _selectedObj = list1.front();
    }

    const T& Step(std::stack<T, std::vector<T>>& from, std::stack<T, std::vector<T>>& to) {
        if (from.empty()) return _selectedObj;
        to.push(std::move(_selectedObj));
        _selectedObj = std::move(from.top());
        from.pop();
        return _selectedObj;
    }

    T _selectedObj{};
    std::stack<T, std::vector<T>> _stack1;  // behind the selection, the most recent on top
    std::stack<T, std::vector<T>> _stack2;  // ahead of the selection, the nearest on top
};

}  // namespace boltsquad
