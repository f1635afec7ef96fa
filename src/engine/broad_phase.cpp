/*
 * Narrows down which boxes may touch, in two independent ways. SweepAndPrune sorts boxes along one
 * axis and reports overlapping pairs that pass the trigger, layer and object filters. BoundsTree
 * arranges the same kind of proxies into a binary tree of enclosing boxes. Both refer to proxies
 * by their index in the caller's vector, so results hold only while that vector keeps its order.
 */
#include "engine/broad_phase.h"

#include <algorithm>

namespace boltsquad {

// Appends to `pairs` without clearing it. Layers must be below 32, and `layerMatrix` needs a row
// for each layer in use.
void SweepAndPrune::FindPairs(const std::vector<BroadPhaseProxy>& proxies, const std::uint32_t* layerMatrix,
                              std::vector<std::uint64_t>& pairs) {
    const std::size_t n = proxies.size();
    if (n < 2) return;
    // Sweep along the axis where the box centres spread most: the fewest boxes share an interval there.
    glm::vec3 sum(0), sumSq(0);
    for (const auto& p : proxies) {
        // Twice the centre; the common factor does not change which axis wins, so halving is
        // skipped.
        glm::vec3 c = p.Box.Min + p.Box.Max;
        sum += c;
        sumSq += c * c;
    }
    // This is n times the variance, enough for comparing axes: doubled centres 0 and 20 give 400 -
    // 400 / 2 = 200.
    glm::vec3 variance = sumSq - sum * sum / static_cast<float>(n);
    int axis = variance.y > variance.x ? 1 : 0;
    if (variance.z > variance[axis]) axis = 2;
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;

    _sorted.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        _sorted[i] = {proxies[i].Box.Min[axis], proxies[i].Box.Max[axis], static_cast<std::uint32_t>(i)};
    std::sort(_sorted.begin(), _sorted.end(), [](const Entry& a, const Entry& b) { return a.Min < b.Min; });

    for (std::size_t i = 0; i < n; ++i) {
        const Entry& ei = _sorted[i];
        const BroadPhaseProxy& pi = proxies[ei.Index];
        const std::uint32_t touches = layerMatrix[pi.Layer];
        // Sorted by Min, so the first box starting past ei.Max ends the scan: for [0, 2], starts 1
        // and 2 are tested and 3 stops it. Starting at i + 1 meets each pair once.
        for (std::size_t j = i + 1; j < n && _sorted[j].Min <= ei.Max; ++j) {
            const BroadPhaseProxy& pj = proxies[_sorted[j].Index];
            // Only the row of the box that starts first is read, so the matrix must be symmetric
            // for the result not to depend on positions.
            if (!(pi.Trigger || pj.Trigger) || !(touches & (1u << pj.Layer)) || pi.Object == pj.Object) continue;
            if (pi.Box.Min[u] > pj.Box.Max[u] || pi.Box.Max[u] < pj.Box.Min[u] || pi.Box.Min[v] > pj.Box.Max[v] ||
                pi.Box.Max[v] < pj.Box.Min[v])
                continue;
            // The high half is the box earlier in the sweep, not necessarily the lower index.
            pairs.push_back(static_cast<std::uint64_t>(ei.Index) << 32 | _sorted[j].Index);
        }
    }
}

void BoundsTree::Build(const std::vector<BroadPhaseProxy>& proxies) {
    _nodes.clear();
    _items.resize(proxies.size());
    if (proxies.empty()) return;
    std::vector<glm::vec3> centres(proxies.size());
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        _items[i] = static_cast<int>(i);
        centres[i] = proxies[i].Box.Center();
    }
    _nodes.reserve(2 * proxies.size());
    _nodes.emplace_back();
    _boxes = &proxies;
    BuildNode(0, 0, static_cast<int>(proxies.size()), centres);
    _boxes = nullptr;
}

// Covers _items[begin, end), which must not be empty. Leaves hold a range of _items; an inner node
// has Count 0 and its children at First and First + 1.
void BoundsTree::BuildNode(int node, int begin, int end, std::vector<glm::vec3>& centres) {
    constexpr int LeafSize = 4;
    Bounds box = (*_boxes)[static_cast<std::size_t>(_items[static_cast<std::size_t>(begin)])].Box;
    Bounds spread{centres[static_cast<std::size_t>(_items[static_cast<std::size_t>(begin)])],
                  centres[static_cast<std::size_t>(_items[static_cast<std::size_t>(begin)])]};
    for (int i = begin + 1; i < end; ++i) {
        const Bounds& b = (*_boxes)[static_cast<std::size_t>(_items[static_cast<std::size_t>(i)])].Box;
        box.Min = glm::min(box.Min, b.Min);
        box.Max = glm::max(box.Max, b.Max);
        glm::vec3 c = centres[static_cast<std::size_t>(_items[static_cast<std::size_t>(i)])];
        spread.Min = glm::min(spread.Min, c);
        spread.Max = glm::max(spread.Max, c);
    }
    _nodes[static_cast<std::size_t>(node)].Box = box;
    if (end - begin <= LeafSize) {
        _nodes[static_cast<std::size_t>(node)].First = begin;
        _nodes[static_cast<std::size_t>(node)].Count = end - begin;
        return;
    }
    glm::vec3 size = spread.Size();
    int axis = size.y > size.x ? 1 : 0;
    if (size.z > size[axis]) axis = 2;
    int mid = begin + (end - begin) / 2;
    // Splitting by count rather than position leaves neither half empty, even when all centres
    // coincide: five items become two and three.
    std::nth_element(_items.begin() + begin, _items.begin() + mid, _items.begin() + end, [&](int a, int b) {
        return centres[static_cast<std::size_t>(a)][axis] < centres[static_cast<std::size_t>(b)][axis];
    });
    int left = static_cast<int>(_nodes.size());
    // Both children are added before recursing, which keeps them adjacent.
    _nodes.emplace_back();
    _nodes.emplace_back();
    _nodes[static_cast<std::size_t>(node)].First = left;
    _nodes[static_cast<std::size_t>(node)].Count = 0;
    BuildNode(left, begin, mid, centres);
    BuildNode(left + 1, mid, end, centres);
}

}  // namespace boltsquad
