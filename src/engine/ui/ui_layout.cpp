/*
 * Lays out rows of interface elements: a group measures its children, shares out the spare width,
 * then writes anchors, size and position into each child's UiRect. Groups enrol in UiLayoutSystem
 * when enabled and drop out when disabled, and the system's passes call Apply on the enrolled
 * ones. Sizes are worked out before anything is placed, because the row's start depends on its
 * total width.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace boltsquad {

void HorizontalLayoutGroup::Apply() {
    UiRect* rect = GetComponent<UiRect>();
    if (!rect) return;
    std::vector<Item>& items = _items;
    items.clear();
    for (SceneObject* child : Object().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
        UiRect* r = child->GetComponent<UiRect>();
        if (!r) continue;
        Text* text = child->GetComponent<Text>();
        items.push_back({r, text ? text->PreferredSize() : glm::vec2(0)});
    }
    // Returning here also keeps the division by n below away from zero.
    if (items.empty()) return;

    glm::vec2 size = rect->Size();
    glm::vec2 inner(size.x - Padding.Left - Padding.Right, size.y - Padding.Top - Padding.Bottom);
    float n = static_cast<float>(items.size());
    float preferredSum = 0;
    for (auto& item : items) preferredSum += item.Preferred.x;
    // The spare width is split equally and never goes below 0. With inner width 320, spacing 10
    // and preferred widths 50, 70 and 60, it is (320 - 180 - 20) / 3 = 40.
    float share = std::max(0.0f, inner.x - preferredSum - Spacing * (n - 1)) / n;

    float rowWidth = Spacing * (n - 1);
    for (auto& item : items) {
        glm::vec2 current = item.Rect->Size();
        item.Size.x = ChildControlWidth ? item.Preferred.x + (ChildForceExpandWidth ? share : 0) : current.x;
        item.Size.y = ChildControlHeight ? (ChildForceExpandHeight ? inner.y : item.Preferred.y) : current.y;
        rowWidth += item.Size.x;
    }

    glm::vec2 align = AlignmentFractions(ChildAlignment);
    // A row wider than the inner width makes this difference negative, so unless it is
    // left-aligned it starts left of the padding.
    float x = Padding.Left + (inner.x - rowWidth) * align.x;
    for (auto& item : items) {
        UiRect& r = *item.Rect;
        float top = Padding.Top + (inner.y - item.Size.y) * (1 - align.y);
        glm::vec2 pivot = r.Pivot();
        r.SetAnchors({0, 1}, {0, 1});
        r.SetSizeDelta(item.Size);
        // The anchor is the group's top left and y points up, hence the minus sign. A 40 by 20
        // child with a centred pivot, at x 10 and top 5, gets (30, -15).
        r.SetAnchoredPosition({x + pivot.x * item.Size.x, -(top + (1 - pivot.y) * item.Size.y)});
        x += item.Size.x + Spacing;
    }
}

void HorizontalLayoutGroup::OnEnable() {
    if (Object().IsLive()) Object().Store().Owner()->System<UiLayoutSystem>().Add(*this);
}

void HorizontalLayoutGroup::OnDisable() {
    if (Engine* engine = Object().Store().Owner())
        if (auto* system = engine->FindSystem<UiLayoutSystem>()) system->Remove(*this);
}

void UiLayoutSystem::Add(HorizontalLayoutGroup& group) {
    // Removing first keeps a group from being listed twice, which would lay it out twice in a
    // pass.
    Remove(group);
    _groups.emplace_back(&group);
}

void UiLayoutSystem::Remove(HorizontalLayoutGroup& group) {
    // Handles whose group is gone are swept out along the way.
    std::erase_if(_groups, [&](const Handle<HorizontalLayoutGroup>& h) { return !h || h.Get() == &group; });
}

void UiLayoutSystem::ApplyAll() {
    // A pass within a pass (a layout that starts one) works on a copy of its own.
    std::vector<Handle<HorizontalLayoutGroup>> nested;
    std::vector<Handle<HorizontalLayoutGroup>>& groups = _applying ? nested : _pass;
    groups.assign(_groups.begin(), _groups.end());
    const bool outer = !_applying;
    _applying = true;
    // Each handle is checked when its turn comes, since an earlier group's layout may have
    // destroyed or disabled this one. Groups added meanwhile wait for the next pass.
    for (auto& h : groups)
        if (HorizontalLayoutGroup* g = h.Get(); g && g->IsActiveAndEnabled()) g->Apply();
    if (outer) _applying = false;
    groups.clear();
}

}  // namespace boltsquad
