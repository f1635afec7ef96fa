#pragma once
// Random helpers for lists, drawing from a game's one random source (its engine's) so that a run
// with the same --seed repeats.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace boltsquad {

class ArrayExtensions {
public:
    // Shuffles in place into a uniformly random cyclic permutation (Sattolo's algorithm: j is drawn
    // below i, never i itself), so with two or more elements no element keeps its place. Lists of
    // fewer than two elements stay as they are. Answers the same list.
    template <class T>
    static std::vector<T>& Shuffle(Engine& engine, std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
            const int j = Random::Range(engine, 0, i);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
        return list;
    }

    // Up to `limitCount` mutually unequal elements drawn at random, in the order drawn. None for an
    // empty list; the list itself (all of it, in its order) when `limitCount` reaches its length.
    // A list with fewer distinct elements than `limitCount` gives every distinct element once: the
    // draw stops when nothing new is left to draw. A negative count is taken as 0.
    template <class T>
    static std::optional<std::vector<T>> SelectRandomItems(Engine& engine, const std::vector<T>& list,
                                                           int limitCount) {
        if (list.empty()) return std::nullopt;
        if (limitCount < 0) {
            Log::Warning("SelectRandomItems: a count of " + std::to_string(limitCount) + " selects nothing");
            limitCount = 0;
        }
        if (static_cast<std::size_t>(limitCount) >= list.size()) return list;
        const std::size_t wanted =
            std::min(static_cast<std::size_t>(limitCount), DistinctCount(list, limitCount));
        std::vector<T> chosen;
        chosen.reserve(wanted);
        const int count = static_cast<int>(list.size());
        while (chosen.size() < wanted) {
            const T& item = list[static_cast<std::size_t>(Random::Range(engine, 0, count))];
            if (std::find(chosen.begin(), chosen.end(), item) == chosen.end()) chosen.push_back(item);
        }
        return chosen;
    }

private:
    // The number of mutually unequal elements, counted no further than `atMost`.
    template <class T>
    static std::size_t DistinctCount(const std::vector<T>& list, int atMost) {
        std::size_t distinct = 0;
        for (auto it = list.begin(); it != list.end() && distinct < static_cast<std::size_t>(atMost); ++it)
            if (std::find(list.begin(), it, *it) == it) ++distinct;
        return distinct;
    }
};

}  // namespace boltsquad
