#pragma once
// A circular doubly linked list. Invariant while not empty: following Next from the head visits
// every node once and comes back to the head, the head's Previous is the last node, and every
// node's Next.Previous is the node itself. Add appends at the end; Remove and Contains use the
// elements' own equality.
#include <cstddef>
#include <iterator>
#include <utility>

namespace boltsquad {

template <class T>
struct DoublyNode {
    explicit DoublyNode(T data) : Data(std::move(data)) {}
    T Data;
    DoublyNode* Previous = nullptr;
    DoublyNode* Next = nullptr;
};

template <class T>
class CircularDoublyLinkedList {
public:
    using Node = DoublyNode<T>;

    CircularDoublyLinkedList() = default;
    CircularDoublyLinkedList(const CircularDoublyLinkedList& other) {
        for (const T& value : other) Add(value);
    }
    CircularDoublyLinkedList(CircularDoublyLinkedList&& other) noexcept
        : _head(std::exchange(other._head, nullptr)), _count(std::exchange(other._count, 0)) {}
    CircularDoublyLinkedList& operator=(CircularDoublyLinkedList other) noexcept {
        std::swap(_head, other._head);
        std::swap(_count, other._count);
        return *this;
    }
    ~CircularDoublyLinkedList() { Clear(); }

    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }

    void Add(T data) {
        Node* node = new Node(std::move(data));
        if (!_head) {
            node->Previous = node->Next = node;
            _head = node;
        } else {
            Node* last = _head->Previous;
            node->Previous = last;
            node->Next = _head;
            last->Next = node;
            _head->Previous = node;
        }
        ++_count;
    }

    // Removes the first element equal to `data`, walking from the head; false when there is none.
    bool Remove(const T& data) {
        Node* node = Find(data);
        if (!node) return false;
        if (node->Next == node) {
            _head = nullptr;
        } else {
            if (node == _head) _head = node->Next;
            node->Previous->Next = node->Next;
            node->Next->Previous = node->Previous;
        }
        delete node;
        --_count;
        return true;
    }

    void Clear() {
        if (_head) {
            _head->Previous->Next = nullptr;  // break the circle so the walk ends
            for (Node* node = _head; node;) delete std::exchange(node, node->Next);
        }
        _head = nullptr;
        _count = 0;
    }

    bool Contains(const T& data) const { return Find(data) != nullptr; }

    // The first node, or null when empty.
    const Node* Head() const { return _head; }

    // The invariant above, and that the circle holds Count nodes.
    bool InvariantHolds() const {
        if (!_head) return _count == 0;
        int visited = 0;
        const Node* node = _head;
        do {
            if (!node->Next || node->Next->Previous != node) return false;
            node = node->Next;
            if (++visited > _count) return false;
        } while (node != _head);
        return visited == _count && _head->Previous && _head->Previous->Next == _head;
    }

    // Once around from the head.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const { return _node->Data; }
        const T* operator->() const { return &_node->Data; }
        const_iterator& operator++() {
            _node = _node->Next == _head ? nullptr : _node->Next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return _node == other._node; }

    private:
        friend class CircularDoublyLinkedList;
        const_iterator(const Node* node, const Node* head) : _node(node), _head(head) {}
        const Node* _node = nullptr;
        const Node* _head = nullptr;
    };
    const_iterator begin() const { return const_iterator(_head, _head); }
    const_iterator end() const { return const_iterator(nullptr, _head); }

private:
    Node* Find(const T& data) const {
        if (!_head) return nullptr;
        Node* node = _head;
        do {
            if (node->Data == data) return node;
            node = node->Next;
        } while (node != _head);
        return nullptr;
    }

    Node* _head = nullptr;
    int _count = 0;
};

}  // namespace boltsquad
