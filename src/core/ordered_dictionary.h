#pragma once
// A small dictionary that enumerates its entries in the order they were added. Lookups are
// linear: it holds a few dozen entries (a squad), where a scan beats hashing and keeps order
// trivially. Version counts the changes, as the serialized form of a dictionary records it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace boltsquad {

template <class K, class V>
class OrderedDictionary {
public:
    struct Entry {
        K Key;
        V Value;
    };
    using const_iterator = typename std::vector<Entry>::const_iterator;
    using iterator = typename std::vector<Entry>::iterator;

    // Adds at the end; false (and nothing changes) when the key is present already.
    bool Add(const K& key, V value) {
        if (ContainsKey(key)) return false;
        _entries.push_back(Entry{key, std::move(value)});
        ++_version;
        return true;
    }

    // Replaces the content with `entries`, in their order, as if each were added; false (and
    // nothing changes) when a key repeats or is not a number. Sorting a copy of the keys keeps
    // this n log n where adding them one by one would be quadratic.
    bool Assign(std::vector<Entry> entries) {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (const auto& e : entries) {
            if constexpr (std::is_floating_point_v<K>)
                if (e.Key != e.Key) return false;  // NaN: no order to sort by, and never found again
            keys.push_back(e.Key);
        }
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end(), [](const K& a, const K& b) { return a == b; }) !=
            keys.end())
            return false;
        _entries = std::move(entries);
        _version += static_cast<std::int32_t>(_entries.size());
        return true;
    }

    // Replaces the value of a present key in place, or adds at the end.
    void Set(const K& key, V value) {
        if (V* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            _entries.push_back(Entry{key, std::move(value)});
        }
        ++_version;
    }

    bool Remove(const K& key) {
        auto it =
            std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.Key == key; });
        if (it == _entries.end()) return false;
        _entries.erase(it);
        ++_version;
        return true;
    }

    V* Find(const K& key) {
        for (auto& e : _entries)
            if (e.Key == key) return &e.Value;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& e : _entries)
            if (e.Key == key) return &e.Value;
        return nullptr;
    }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Clear() {
        if (_entries.empty()) return;
        _entries.clear();
        ++_version;
    }
    std::int32_t Version() const { return _version; }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    const Entry& At(std::size_t index) const { return _entries[index]; }
    void Reserve(std::size_t n) { _entries.reserve(n); }

private:
    std::vector<Entry> _entries;
    std::int32_t _version = 0;
};

}  // namespace boltsquad
