#pragma once
// A horizontal layout group: places its object's active children that have a UiRect side by
// side, in sibling order, from the left inside the padding, Spacing apart.
//
// Widths: a child keeps its own width unless ChildControlWidth is set; then its width is its
// preferred width (a Text's estimated size, 0 for anything else) plus, with
// ChildForceExpandWidth, an equal share of the width left over. Heights follow the same rules
// with the inner height. The row as a whole, and each child within the inner height, is placed
// by ChildAlignment. Children get point anchors at the group's top left.
//
// The layout is applied at the end of every frame (after destroyed children have gone) and at
// the start of every frame, and at once by Apply().
#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/ui/ui_element.h"

#include <vector>

namespace boltsquad {

struct UiPadding {
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;
};

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, UiElement> {
public:
    HorizontalLayoutGroup() = default;

    float Spacing = 0;
    UiPadding Padding;
    UiAlignment ChildAlignment = UiAlignment::UpperLeft;
    bool ChildControlWidth = false;
    bool ChildControlHeight = false;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;

    // Lays the children out now.
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Item {
        UiRect* Rect;
        glm::vec2 Preferred;
        glm::vec2 Size{0};
    };
    std::vector<Item> _items;  // kept, so that a layout twice a frame reuses its capacity
};

// Applies every enabled layout group at the start and at the end of each frame.
class UiLayoutSystem : public EngineSystem {
public:
    // Before the event system's hit test at frame begin.
    int Order() const override { return -600; }
    void OnFrameBegin() override { ApplyAll(); }
    void OnFrameEnd() override { ApplyAll(); }
    void ApplyAll();
    void Add(HorizontalLayoutGroup& group);
    void Remove(HorizontalLayoutGroup& group);

private:
    std::vector<Handle<HorizontalLayoutGroup>> _groups;
    // The groups of the pass under way (a group's layout may add or remove groups); kept.
    std::vector<Handle<HorizontalLayoutGroup>> _pass;
    bool _applying = false;
};

}  // namespace boltsquad
