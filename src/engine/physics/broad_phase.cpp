/*
 * Finds candidate overlaps between world boxes in two ways: a sweep along one axis that emits
 * index pairs, and a tree of nested boxes for the traversals in the header. A tree build recurses
 * through BuildNode, which asks SplitItems where to cut a run of items, and that in turn takes the
 * cheapest cut from BestBinnedSplit. While a build runs, _items holds positions into the caller's
 * boxes; afterwards it holds the caller's ids. RefitNodes only recomputes node boxes and relies on
 * the node order the build leaves behind.
 */
#include "engine/physics/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace boltsquad {

void SweepAndPrune::FindPairs(const std::vector<BroadPhaseProxy>& proxies, const std::uint32_t* layerMatrix,
                              std::vector<std::uint64_t>& pairs) {
    // The sort buffer is a member so its storage is reused between calls. `pairs` is not cleared
    // here, so earlier contents stay in front of the new pairs.
    _sorted.clear();
    // Min and Max stay 0 until the sweep axis is known. Leaving out Outside proxies also keeps NaN
    // from the sort, whose comparison would no longer be a valid ordering.
    for (std::size_t i = 0; i < proxies.size(); ++i)
        if (!proxies[i].Outside) _sorted.push_back({0, 0, static_cast<std::uint32_t>(i)});
    const std::size_t n = _sorted.size();
    if (n < 2) return;
    // Sweep along the axis where the box centres spread most: the fewest boxes share an interval there.
    glm::vec3 sum(0), sumSq(0);
    for (const Entry& e : _sorted) {
        // This is twice the centre. The factor scales all three spreads alike, so the choice of
        // axis is unaffected.
        glm::vec3 c = proxies[e.Index].Box.Min + proxies[e.Index].Box.Max;
        sum += c;
        sumSq += c * c;
    }
    // This is n times the variance, enough for comparing axes. Values 0, 2 and 4 give 20 - 36 / 3
    // = 8.
    glm::vec3 variance = sumSq - sum * sum / static_cast<float>(n);
    int axis = variance.y > variance.x ? 1 : 0;
    if (variance.z > variance[axis]) axis = 2;
    // The two axes left over: a sweep along 2 gives u = 0 and v = 1.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;

    for (Entry& e : _sorted) {
        e.Min = proxies[e.Index].Box.Min[axis];
        e.Max = proxies[e.Index].Box.Max[axis];
    }
    std::sort(_sorted.begin(), _sorted.end(), [](const Entry& a, const Entry& b) { return a.Min < b.Min; });

    for (std::size_t i = 0; i < n; ++i) {
        const Entry& ei = _sorted[i];
        const BroadPhaseProxy& pi = proxies[ei.Index];
        // Only the row of the box that comes first in the sweep is read, so the result is
        // independent of the sort order only if the matrix is symmetric.
        const std::uint32_t touches = layerMatrix[pi.Layer];
        // Entries are ordered by Min, so the first one starting beyond ei.Max ends the search. For
        // a box spanning 0 to 5 and later starts at 3, 5 and 6, the loop looks at 3 and 5; boxes
        // that just touch count as overlapping.
        for (std::size_t j = i + 1; j < n && _sorted[j].Min <= ei.Max; ++j) {
            const BroadPhaseProxy& pj = proxies[_sorted[j].Index];
            // The shift requires layers below 32.
            if (!(pi.Trigger || pj.Trigger) || !(touches & (1u << pj.Layer)) || pi.Object == pj.Object)
                continue;
            // The loop condition has already settled the sweep axis, so only the other two are
            // tested.
            if (pi.Box.Min[u] > pj.Box.Max[u] || pi.Box.Max[u] < pj.Box.Min[u] ||
                pi.Box.Min[v] > pj.Box.Max[v] || pi.Box.Max[v] < pj.Box.Min[v])
                continue;
            // The high 32 bits hold the box that starts first along the axis, not the lower index.
            // Indices 7 then 3 pack to 0x0000000700000003.
            pairs.push_back(static_cast<std::uint64_t>(ei.Index) << 32 | _sorted[j].Index);
        }
    }
}

namespace {
// Half the surface is enough because costs are only compared with each other: a 2 x 3 x 4 box
// gives 6 + 12 + 8 = 26. The clamp makes an inverted box such as Empty count as 0.
inline float HalfArea(const Bounds& b) {
    glm::vec3 d = glm::max(b.Max - b.Min, glm::vec3(0));
    return d.x * d.y + d.y * d.z + d.z * d.x;
}
inline void Grow(Bounds& b, const Bounds& o) {
    b.Min = glm::min(b.Min, o.Min);
    b.Max = glm::max(b.Max, o.Max);
}
// Inverted on purpose, so that the first Grow yields exactly the box it is given.
constexpr Bounds Empty{glm::vec3(std::numeric_limits<float>::max()),
                       glm::vec3(-std::numeric_limits<float>::max())};

// The bin of a centre along an axis, within [0, bins) for any value, a non-finite one included:
// the cast to int happens only once the value is known to be in range.
inline int BinOf(float centre, float lo, float extent, int bins) {
    const float at = (centre - lo) / extent * static_cast<float>(bins);
    // The negated test also catches NaN, which goes to bin 0.
    if (!(at > 0)) return 0;
    // The topmost centre computes to `bins` itself and is pulled into the last bin. With lo 0,
    // extent 6 and 12 bins, a centre at 6 gives 12 and lands in bin 11, while 2.6 gives 5.2 and
    // lands in bin 5.
    return at >= static_cast<float>(bins - 1) ? bins - 1 : static_cast<int>(at);
}
}  // namespace

// `ids` and `boxes` must have the same length. With no items the node list stays empty, which the
// traversals check first.
void BoundsTree::Build(const std::vector<int>& ids, const std::vector<Bounds>& boxes) {
    _nodes.clear();
    _items.resize(ids.size());
    _itemBoxes.clear();
    if (ids.empty()) return;
    std::vector<glm::vec3>& centres = _centres;
    centres.resize(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        centres[i] = boxes[i].Center();
        _items[i] = static_cast<int>(i);
    }
    // Each split leaves items on both sides, so n items need at most 2n - 1 nodes.
    _nodes.reserve(2 * _items.size());
    _nodes.emplace_back();
    // Borrowed for the recursion only and reset afterwards, so no pointer to the caller's vector
    // outlives the build.
    _boxes = &boxes;
    BuildNode(0, 0, static_cast<int>(_items.size()), centres, 0);
    _boxes = nullptr;
    _itemBoxes.resize(_items.size());
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // The position is read before its slot is overwritten with the id. From here on, leaves
        // index ids and boxes in the same order.
        const auto position = static_cast<std::size_t>(_items[i]);
        _itemBoxes[i] = boxes[position];
        _items[i] = ids[position];
    }
}

void BoundsTree::RefitNodes() {
    // Children always come after their parent, so a backward pass sees children first.
    for (std::size_t n = _nodes.size(); n-- > 0;) {
        Node& node = _nodes[n];
        Bounds box = Empty;
        // A leaf's box comes from _itemBoxes, so those must be up to date before this runs.
        if (node.Count > 0) {
            for (int i = node.First; i < node.First + node.Count; ++i)
                Grow(box, _itemBoxes[static_cast<std::size_t>(i)]);
        } else {
            box = _nodes[static_cast<std::size_t>(node.First)].Box;
            Grow(box, _nodes[static_cast<std::size_t>(node.First + 1)].Box);
        }
        node.Box = box;
    }
}

// Fills in one node for the items [begin, end), which must not be empty since the first centre is
// read at once.
void BoundsTree::BuildNode(int node, int begin, int end, std::vector<glm::vec3>& centres, int depth) {
    // The node's box, and the spread of its items' centres, which the splits divide
    auto boxOf = [&](int item) -> const Bounds& { return (*_boxes)[static_cast<std::size_t>(item)]; };
    auto centreOf = [&](int item) { return centres[static_cast<std::size_t>(item)]; };
    Bounds box = Empty, spread{centreOf(_items[static_cast<std::size_t>(begin)]),
                               centreOf(_items[static_cast<std::size_t>(begin)])};
    for (int i = begin; i < end; ++i) {
        int item = _items[static_cast<std::size_t>(i)];
        Grow(box, boxOf(item));
        spread.Min = glm::min(spread.Min, centreOf(item));
        spread.Max = glm::max(spread.Max, centreOf(item));
    }
    Node& self = _nodes[static_cast<std::size_t>(node)];
    self.Box = box;
    const std::optional<int> mid =
        end - begin <= 2 ? std::nullopt : SplitItems(begin, end, box, spread, centres, depth);
    if (!mid) {
        self.First = begin;
        self.Count = end - begin;
        return;
    }

    // Two children side by side, built depth first
    int left = static_cast<int>(_nodes.size());
    // Both children are claimed before either is built, which keeps them adjacent and behind their
    // parent. The root takes 1 and 2, and if node 1 splits, its children are 3 and 4.
    _nodes.emplace_back();
    _nodes.emplace_back();
    // Looked up again by index, since a reference taken earlier would not survive the vector
    // growing.
    _nodes[static_cast<std::size_t>(node)].First = left;
    _nodes[static_cast<std::size_t>(node)].Count = 0;
    BuildNode(left, begin, *mid, centres, depth + 1);
    BuildNode(left + 1, *mid, end, centres, depth + 1);
}

std::optional<int> BoundsTree::SplitItems(int begin, int end, const Bounds& box, const Bounds& spread,
                                          const std::vector<glm::vec3>& centres, int depth) {
    auto centreOf = [&](int item) { return centres[static_cast<std::size_t>(item)]; };
    const int count = end - begin;
    // Deep down a lopsided tree, median splits bound the depth (and the traversal stacks).
    if (depth >= 32) {
        // From this depth on the count halves at each level, so an int-sized list adds only about
        // 30 more levels, within the 128 entries of the traversal stacks.
        if (count <= MaxLeaf) return std::nullopt;
        glm::vec3 size = spread.Size();
        int axis = size.y > size.x ? 1 : 0;
        if (size.z > size[axis]) axis = 2;
        const int mid = begin + count / 2;
        // Places the median item at `mid` with no larger centre before it and no smaller one
        // after, without sorting fully.
        std::nth_element(_items.begin() + begin, _items.begin() + mid, _items.begin() + end,
                         [&](int a, int b) { return centreOf(a)[axis] < centreOf(b)[axis]; });
        return mid;
    }
    const BinnedSplit best = BestBinnedSplit(begin, end, spread, centres);
    if (best.Axis < 0) {
        if (count <= MaxLeaf) return std::nullopt;
        // Every centre in one spot: halve the list.
        return begin + count / 2;
    }
    // A leaf costs its item count times its own area, so three items in a box of half area 10
    // split only for a cost below 30. Larger runs are split whatever the cost.
    if (count <= MaxLeaf && best.Cost >= count * HalfArea(box)) return std::nullopt;
    float lo = spread.Min[best.Axis], extent = spread.Max[best.Axis] - lo;
    // Must bin with the same lo, extent and bin count as BestBinnedSplit, or the two sides would
    // differ from the ones it priced.
    auto middle = std::partition(_items.begin() + begin, _items.begin() + end, [&](int item) {
        return BinOf(centreOf(item)[best.Axis], lo, extent, Bins) < best.Split;
    });
    const int mid = static_cast<int>(middle - _items.begin());
    // An empty side would send BuildNode into an empty range, so the run is halved instead.
    return mid == begin || mid == end ? begin + count / 2 : mid;
}

// The surface-area heuristic over a few bins per axis: a ray enters a box with a probability
// that grows with its surface, so the split that minimises (items x area) on both sides makes
// the fewest tests on average.
BoundsTree::BinnedSplit BoundsTree::BestBinnedSplit(int begin, int end, const Bounds& spread,
                                                    const std::vector<glm::vec3>& centres) const {
    auto boxOf = [&](int item) -> const Bounds& { return (*_boxes)[static_cast<std::size_t>(item)]; };
    auto centreOf = [&](int item) { return centres[static_cast<std::size_t>(item)]; };
    BinnedSplit best;
    for (int axis = 0; axis < 3; ++axis) {
        float lo = spread.Min[axis], extent = spread.Max[axis] - lo;
        // A flat axis cannot separate centres and would make BinOf divide by almost nothing; NaN
        // fails the first test too.
        if (!(extent > 1e-9f) || !std::isfinite(extent)) continue;
        Bounds binBox[Bins];
        int binCount[Bins] = {};
        std::fill(std::begin(binBox), std::end(binBox), Empty);
        for (int i = begin; i < end; ++i) {
            int item = _items[static_cast<std::size_t>(i)];
            int b = BinOf(centreOf(item)[axis], lo, extent, Bins);
            ++binCount[b];
            Grow(binBox[b], boxOf(item));
        }
        float rightArea[Bins];
        int rightCount[Bins];
        Bounds acc = Empty;
        int n = 0;
        // Sweeps from the right so that entry b describes bins b to the last. Entry 0 is left
        // unset and never read, as the splits start at 1.
        for (int b = Bins - 1; b > 0; --b) {
            Grow(acc, binBox[b]);
            n += binCount[b];
            rightArea[b] = HalfArea(acc);
            rightCount[b] = n;
        }
        acc = Empty;
        n = 0;
        // Grows the left side one bin at a time, so each split is priced without revisiting items.
        // Two items with half area 5 on the left and four with 3 on the right cost 10 + 12 = 22.
        for (int split = 1; split < Bins; ++split) {
            Grow(acc, binBox[split - 1]);
            n += binCount[split - 1];
            // A split with an empty side divides nothing, so it is not a candidate.
            if (n == 0 || rightCount[split] == 0) continue;
            float cost = n * HalfArea(acc) + rightCount[split] * rightArea[split];
            // The strict comparison keeps the earliest axis and split on a tie.
            if (cost < best.Cost) best = {axis, split, cost};
        }
    }
    return best;
}

}  // namespace boltsquad
