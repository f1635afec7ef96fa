#pragma once
// Frames the building view for every window shape. The camera keeps its downward look and stands
// as close as it can while a box around the grid and its fighters lies inside the free band of
// the screen: below the interface elements at the top (the top bar, the gear) and above those at
// the bottom (the buttons), with a margin on every side. It also tries the part of the screen
// left of the elements at the right edge (the gear, and on a landscape screen the buttons, which
// move to the bottom right corner first), and keeps whichever frames the grid larger. It frames
// when the scene is built and again whenever the screen's size changes, until the battle starts;
// and it keeps the battle view placed for the screen's shape, before the battle (so that the
// fly-in ends on a view that frames the battle) and during it (the battle camera stands there).
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

// An axis-aligned box in the world.
struct FramingBox {
    glm::vec3 Min{0};
    glm::vec3 Max{0};

    // Corner n (0 to 7): bit 0 picks the x side, bit 1 the y side, bit 2 the z side.
    glm::vec3 Corner(int n) const {
        return {(n & 1) ? Max.x : Min.x, (n & 2) ? Max.y : Min.y, (n & 4) ? Max.z : Min.z};
    }
};

// The part of the screen free for the view, as shares of its height from the bottom and of its
// width from the left.
struct FreeBand {
    float Bottom = 0;
    float Top = 1;
    float Left = 0;
    float Right = 1;
};

// Where a camera of `rotation` (looking along its +z), vertical field of view `fovDegrees` and
// `aspect` (width / height) stands so that `box` lies inside `band` with `margin` (a share of
// the screen) to spare on every side, as close to the box as that allows: centred in the
// band's width and height. A band thinner or narrower than twice the margin is taken as the
// whole screen.
glm::vec3 FrameBox(const glm::quat& rotation, float fovDegrees, float aspect, const FramingBox& box,
                   FreeBand band, float margin);

// From this width to height on (4 : 5) the buttons take the landscape places at the bottom right.
inline constexpr int SideLayoutWidth = 4;
inline constexpr int SideLayoutHeight = 5;

class ViewFraming : public ComponentOf<ViewFraming> {
public:
    static constexpr float Margin = 0.03f;
    // Where the battle view stands for a screen's aspect: position and point looked at.
    using BattleViewFor = std::function<std::pair<glm::vec3, glm::vec3>(float aspect)>;

    // The free band as the covering elements leave it now (the whole screen without them); with
    // a range of pixels across the screen, only the elements that reach into it count, and the
    // band spans that range.
    FreeBand CurrentBand(float fromX = -1e9f, float toX = 1e9f) const;
    // The screen rectangle (pixels from the bottom left) that the framed box covers now.
    Rect2D FramedRect() const;
    // True until the battle starts.
    bool Framing() const { return !_battleStarted; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // ---- Authoring (the scene and tests)
    void SetCamera(Camera* camera) { _camera = camera; }
    void SetBox(const FramingBox& box) { _box = box; }
    // An interface element the view must not lie under; those above the screen's middle bound
    // the band from the top, the others from the bottom.
    void AddCover(UiRect* rect) { _covers.emplace_back(rect); }
    // On a landscape screen `rect` takes a point anchor and position of its own; on a portrait
    // one it keeps those it was authored with.
    void AddLandscapePlace(UiRect* rect, glm::vec2 anchor, glm::vec2 position);
    void SetBattleView(SceneObject* view, BattleViewFor placement) {
        _battleView = view;
        _battleViewFor = std::move(placement);
    }
    // Frames now, whatever changed.
    void Frame();

private:
    struct LandscapePlace {
        Handle<UiRect> Rect;
        glm::vec2 AnchorMin, AnchorMax, Position;  // as authored
        glm::vec2 Anchor, LandscapePosition;
    };
    void OnBattleStart();
    void PlaceForShape(bool landscape);
    // The battle view's point for the screen's shape now.
    void PlaceBattleView();
    bool Covered(const Rect2D& view) const;

    Handle<Camera> _camera;
    FramingBox _box;
    std::vector<Handle<UiRect>> _covers;
    std::vector<LandscapePlace> _landscapePlaces;
    Handle<SceneObject> _battleView;
    BattleViewFor _battleViewFor;
    bool _battleStarted = false;
    bool _framed = false;
    glm::vec2 _framedScreen{0};
};

}  // namespace boltsquad
