#pragma once
// A canvas: the root of a tree of interface elements, drawn over the screen or placed in the
// scene. Its object gets a UiRect (added on creation when missing) whose rectangle is the
// canvas itself.
//
// Screen canvases cover the whole screen. With ScaleWithScreenSize, a canvas unit is
// ScaleFactor() pixels, where the factor blends the width ratio (Match 0) and the height ratio
// (Match 1) of the screen to ReferenceResolution geometrically; with ScaleWithShorterSide it is
// the ratio of the screen's shorter side to the reference's shorter side, so widgets keep their
// size in portrait and landscape alike; with ConstantPixelSize it is ConstantScale pixels. Higher SortOrder
// draws later and takes the pointer first.
//
// World canvases are WorldSize canvas units large, centred on their object, lying in the
// object's x-y plane, WorldScale world units per canvas unit (times the object's own scale).
// The backend draws them facing the camera when Billboard is set. World canvases take no
// pointer events: they carry overhead labels and bars, which must not hide the scene from the
// pointer.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/draw_list.h"
#include "engine/ui/ui_element.h"

namespace boltsquad {

enum class CanvasRenderMode { ScreenSpace = 0, WorldSpace = 2 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ScaleWithShorterSide = 2 };

class Canvas : public ComponentOf<Canvas, UiElement> {
public:
    Canvas() = default;
    explicit Canvas(CanvasRenderMode mode) : RenderMode(mode) {}

    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpace;
    int SortOrder = 0;
    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 ReferenceResolution{1080, 1920};
    float Match = 0;  // 0 matches the width, 1 the height; clamped to 0..1
    float ConstantScale = 1;

    glm::vec2 WorldSize{100, 100};
    float WorldScale = 0.01f;
    bool Billboard = true;

    bool IsScreenSpace() const { return RenderMode == CanvasRenderMode::ScreenSpace; }
    // Pixels per canvas unit on a screen canvas (1 on a world canvas).
    float ScaleFactor() const;
    // The canvas's size in its own units.
    glm::vec2 CanvasSize() const;
    // A canvas point (units of UiRect::ScreenRect) in world space; for a screen canvas, pixels with z 0.
    glm::vec3 CanvasToWorld(glm::vec2 point) const;

    // Canvases of equal SortOrder: the one created later is on top.
    std::uint64_t CreationSequence() const { return _sequence; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    DrawSlot& ListSlot() { return _slot; }

private:
    std::uint64_t _sequence = 0;
    DrawSlot _slot;
};

// The enabled canvases of one engine, in the order of enabling, for the window to draw.
class CanvasList : public EngineSystem {
public:
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    // Numbers the engine's canvases in the order they are made.
    std::uint64_t NextSequence() { return ++_made; }

private:
    std::vector<Canvas*> _canvases;
    std::uint64_t _made = 0;
};

}  // namespace boltsquad
