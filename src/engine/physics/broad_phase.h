#pragma once
// Broad phases over the colliders' world boxes. SweepAndPrune finds overlapping pairs for the
// trigger contacts of a step (sort along the axis where the boxes spread most, then sweep); the
// cost grows with the number of boxes plus the pairs that overlap along that axis. BoundsTree is a
// bounding-volume hierarchy, rebuilt on demand, for ray casts and overlap queries.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/physics/collider.h"

namespace boltsquad {

// How far from the origin a collider's box may reach and still take part in physics. Beyond it
// (or with a coordinate that is not a number) a collider is out of the world: in no pair, no
// tree and no query, so that the broad phases never sort, bin or sum a value they cannot compute
// with, whatever placed it there.
inline constexpr float WorldLimit = 1e9f;

inline bool InsideTheWorld(const Bounds& b) {
    for (int a = 0; a < 3; ++a)
        if (!(b.Min[a] >= -WorldLimit && b.Max[a] <= WorldLimit)) return false;
    return true;
}

struct BroadPhaseProxy {
    Bounds Box;
    const void* Object = nullptr;  // the collider's scene object; pairs on one object are skipped
    std::uint32_t Slot = 0;        // the world's slot of the collider
    std::uint8_t Layer = 0;
    bool Trigger = false;
    bool Outside = false;  // out of the world (InsideTheWorld): skipped by every broad phase
};

class SweepAndPrune {
public:
    // Appends (a, b) dense index pairs whose boxes overlap, where at least one is a trigger, the
    // two are on different objects, neither is outside the world and layerMatrix[layer a] has
    // the bit of layer b.
    void FindPairs(const std::vector<BroadPhaseProxy>& proxies, const std::uint32_t* layerMatrix,
                   std::vector<std::uint64_t>& pairs);

private:
    struct Entry {
        float Min, Max;
        std::uint32_t Index;
    };
    std::vector<Entry> _sorted;
};

class BoundsTree {
public:
    // A tree over the items `ids` whose boxes are `boxes` (the same order). The ids are what the
    // traversals visit; the world uses its stable collider slots, so that colliders coming and
    // going in one tree never disturb the other.
    void Build(const std::vector<int>& ids, const std::vector<Bounds>& boxes);
    // Takes the same items' current boxes (boxOf(id)) without changing the tree's shape. Cheaper
    // than a build; the tree fits worse as its items wander, so the owner rebuilds now and then.
    template <class BoxOf>
    void Refit(BoxOf&& boxOf) {
        for (std::size_t i = 0; i < _items.size(); ++i) _itemBoxes[i] = boxOf(_items[i]);
        RefitNodes();
    }

    // Visits the items whose boxes the ray (unit direction) enters within maxDistance. The visitor
    // answers the new limit on the distance (return the limit unchanged to keep all hits).
    template <class Visitor>
    void Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, Visitor&& visit) const;
    // Visits the items whose boxes overlap `box`.
    template <class Visitor>
    void Query(const Bounds& box, Visitor&& visit) const;

private:
    struct Node {
        Bounds Box;
        int First = 0;  // leaf: first item in _items; inner: index of the left child (right = First + 1)
        int Count = 0;  // items of a leaf; 0 for an inner node
    };
    static constexpr int Bins = 12;    // per axis; the candidate splits fall between them
    static constexpr int MaxLeaf = 3;  // a node of at most this many items may stay a leaf
    struct BinnedSplit {
        int Axis = -1;  // none when no axis spreads the centres
        int Split = 0;  // the first bin on the right
        float Cost = std::numeric_limits<float>::max();
    };
    void BuildNode(int node, int begin, int end, std::vector<glm::vec3>& centres, int depth);
    // Reorders the items [begin, end) into two runs and answers where the second begins; none
    // when they stay one leaf.
    std::optional<int> SplitItems(int begin, int end, const Bounds& box, const Bounds& spread,
                                  const std::vector<glm::vec3>& centres, int depth);
    BinnedSplit BestBinnedSplit(int begin, int end, const Bounds& spread,
                                const std::vector<glm::vec3>& centres) const;
    void RefitNodes();

    // Only while building, when _items holds positions into these boxes (and the centres).
    const std::vector<Bounds>* _boxes = nullptr;

    std::vector<Node> _nodes;
    std::vector<int> _items;          // item ids, grouped by leaf
    std::vector<Bounds> _itemBoxes;   // the items' boxes in the same order, read by the leaf tests
    std::vector<glm::vec3> _centres;  // the items' centres while a build runs; kept between builds
};

// ---- Traversals

namespace detail {
// Entry distance of a ray into a box, or false. `inverse` holds 1 / direction with no zero
// components, so that planes through the origin give finite products.
[[gnu::always_inline]] inline bool RayEntersBox(const Bounds& box, glm::vec3 origin, glm::vec3 inverse,
                                                float maxDistance, float& enter) {
    glm::vec3 t0 = (box.Min - origin) * inverse;
    glm::vec3 t1 = (box.Max - origin) * inverse;
    glm::vec3 lo = glm::min(t0, t1), hi = glm::max(t0, t1);
    float tEnter = std::max(std::max(lo.x, lo.y), std::max(lo.z, 0.0f));
    float tExit = std::min(std::min(hi.x, hi.y), std::min(hi.z, maxDistance));
    enter = tEnter;
    return tEnter <= tExit;
}
inline glm::vec3 SafeInverse(glm::vec3 d) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(d[i]) < 1e-20f) d[i] = d[i] < 0 ? -1e-20f : 1e-20f;
    return 1.0f / d;
}
}  // namespace detail

template <class Visitor>
void BoundsTree::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, Visitor&& visit) const {
    if (_nodes.empty()) return;
    const glm::vec3 inverse = detail::SafeInverse(direction);
    // The stack holds at most one entry per level plus one; the depth stays far below its size
    // (a degenerate split halves the list).
    int stack[128];
    float enter[128];
    int top = 0;
    float t = 0;
    if (!detail::RayEntersBox(_nodes[0].Box, origin, inverse, maxDistance, t)) return;
    stack[top] = 0;
    enter[top++] = t;
    while (top > 0) {
        --top;
        if (enter[top] > maxDistance) continue;
        const Node& node = _nodes[static_cast<std::size_t>(stack[top])];
        if (node.Count > 0) {
            for (int i = node.First; i < node.First + node.Count; ++i) {
                float itemEnter;
                if (detail::RayEntersBox(_itemBoxes[static_cast<std::size_t>(i)], origin, inverse,
                                         maxDistance, itemEnter))
                    maxDistance = visit(_items[static_cast<std::size_t>(i)], maxDistance);
            }
            continue;
        }
        float tl = 0, tr = 0;
        bool hl = detail::RayEntersBox(_nodes[static_cast<std::size_t>(node.First)].Box, origin, inverse,
                                       maxDistance, tl);
        bool hr = detail::RayEntersBox(_nodes[static_cast<std::size_t>(node.First + 1)].Box, origin, inverse,
                                       maxDistance, tr);
        if (hl && hr) {
            // The nearer child is popped first, so its hits shorten the far child's search.
            bool leftNear = tl <= tr;
            stack[top] = leftNear ? node.First + 1 : node.First;
            enter[top++] = leftNear ? tr : tl;
            stack[top] = leftNear ? node.First : node.First + 1;
            enter[top++] = leftNear ? tl : tr;
        } else if (hl) {
            stack[top] = node.First;
            enter[top++] = tl;
        } else if (hr) {
            stack[top] = node.First + 1;
            enter[top++] = tr;
        }
    }
}

template <class Visitor>
void BoundsTree::Query(const Bounds& box, Visitor&& visit) const {
    if (_nodes.empty()) return;
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = _nodes[static_cast<std::size_t>(stack[--top])];
        if (!node.Box.Intersects(box)) continue;
        if (node.Count > 0) {
            for (int i = node.First; i < node.First + node.Count; ++i)
                if (_itemBoxes[static_cast<std::size_t>(i)].Intersects(box))
                    visit(_items[static_cast<std::size_t>(i)]);
            continue;
        }
        stack[top++] = node.First;
        stack[top++] = node.First + 1;
    }
}

}  // namespace boltsquad
