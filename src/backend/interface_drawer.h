#pragma once
// Turns the scene's canvases into quads: images (their picture, or else a flat colour or a shape
// chosen by the sprite's name, cut by their fill) and text laid out with the real font. World canvases are
// placed in the scene (facing the camera when they billboard) and drawn far to near; screen canvases in their
// sort order, each tree parent first, children in sibling order.
#include <vector>

#include "backend/font_atlas.h"
#include "backend/quad_batch.h"
#include "backend/view_state.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

class Canvas;
class Component;
class Image;
class SceneObject;
class Text;

class InterfaceDrawer {
public:
    void Begin();
    // The widget the keyboard's focus ring goes around (drawn just above it), or null; `seconds`
    // paces its glow.
    void SetFocus(const SceneObject* widget, double seconds) {
        _focused = widget;
        _seconds = seconds;
    }
    // Takes note of a canvas among the scene's components.
    void Consider(const Component& component);
    void AddWorldCanvases(QuadBatch& quads, FontAtlas& font, const ViewState& view);
    void AddScreenCanvases(QuadBatch& quads, FontAtlas& font, const ViewState& view);

private:
    // Canvas units to clip space for the canvas being drawn.
    struct Placement {
        bool Screen = true;
        glm::vec2 Viewport{1};
        glm::vec3 Origin{0};  // world point of canvas point (0, 0)
        glm::vec3 AxisX{0};   // world offset of one canvas unit along x
        glm::vec3 AxisY{0};
        const ViewState* View = nullptr;
        float PixelsPerUnit = 1;
        glm::vec4 ToClip(glm::vec2 p) const;
    };
    void DrawTree(const SceneObject& object, const Canvas& root, const Placement& placement, QuadBatch& quads,
                  FontAtlas& font);
    void AddRect(QuadBatch& quads, const Placement& placement, glm::vec2 min, glm::vec2 max, glm::vec2 uv0,
                 glm::vec2 uv1, glm::vec4 colour, QuadStyle style);
    void AddImage(const Image& image, const Placement& placement, QuadBatch& quads);
    void AddPicture(const Image& image, Rect2D whole, Rect2D shown, glm::vec4 tint,
                    const Placement& placement, QuadBatch& quads);
    // The tutorial's hand (backend/pointing_hand.h) over `rect`.
    void AddPointingHand(Rect2D rect, glm::vec4 tint, const Placement& placement, QuadBatch& quads);
    void AddText(const Text& text, const Placement& placement, QuadBatch& quads, FontAtlas& font);
    // A bright frame around the focused widget's rectangle, with a dark edge that keeps it seen on
    // light buttons.
    void AddFocusRing(const SceneObject& widget, const Placement& placement, QuadBatch& quads);

    const SceneObject* _focused = nullptr;
    double _seconds = 0;
    std::vector<const Canvas*> _world;
    std::vector<const Canvas*> _screen;
};

}  // namespace boltsquad
