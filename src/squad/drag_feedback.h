#pragma once
// What the player sees while dragging a fighter, read each frame from the grid's drop preview:
// the cell the drop would land in lights up, a fighter it would merge with glows over a gold
// cell, a fighter that would refuse it stands on a red cell, and the dragged fighter's body
// rises above the fighters under it (over a merge partner, onto its head), so it never sinks
// into one. When the drag ends, the marker goes, the glow and the lift are undone.
//
// A release that sends a fighter home (refused, off the grid, a merge that could not be made)
// shakes its body briefly (ShakeHome), so the return is never silent.
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/material.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "squad/next_grid.h"

namespace boltsquad {

class PlayerBot;
class PlaceableObject;

class DragFeedback : public ComponentOf<DragFeedback> {
public:
    // How high a dragged fighter's body floats over a cell, and over a merge partner's head.
    static constexpr float Lift = 0.35f;
    static constexpr float MergeGap = 0.1f;
    static constexpr float GlowEmission = 0.45f;
    static const Colour CellColour;
    static const Colour MergeColour;
    static const Colour RefusedColour;

    // A short shake of a fighter's body, for a return home; other placeables do not shake.
    static void ShakeHome(PlaceableObject& placeable);

    // What the marker shows now: Home while it is hidden.
    NextGrid::DropKind Shown() const { return _shown; }
    // How high the dragged fighter's body floats now (0 when nothing is dragged).
    float CurrentLift() const { return _lift; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

    // ---- Authoring (the scene and tests)
    // The marker: a flat object whose renderer is coloured and placed at the previewed cell.
    void SetMarker(MeshRenderer* marker) { _marker = marker; }

private:
    void ShowMarker(NextGrid::DropKind kind, const SceneObject* cell);
    void LiftBody(PlaceableObject* held, float height);
    void Glow(PlayerBot* partner);

    Handle<MeshRenderer> _marker;
    NextGrid::DropKind _shown = NextGrid::DropKind::Home;
    Handle<SceneObject> _liftedBody;
    glm::vec3 _restPosition{0};
    float _lift = 0;
    Handle<Component> _glowing;  // a PlayerBot
    float _time = 0;
};

}  // namespace boltsquad
