/*
 * Polls the grid each frame and derives the drag's visuals from its answer, so no separate start
 * or end of a drag has to be caught. OnFrame hands the held fighter, the previewed cell and the
 * merge partner to ShowMarker, LiftBody and Glow, which each take null as the order to undo their
 * effect. The raised body and the glowing partner are remembered between frames, so a change of
 * either restores the former one first. OnDisable makes the same null calls, since no later frame
 * would clean up.
 */
#include "squad/drag_feedback.h"

#include <algorithm>
#include <cmath>

#include "combat/player_bot.h"
#include "engine/core/engine.h"
#include "engine/core/tween.h"
#include "squad/placeable_object.h"

namespace boltsquad {
namespace {

// The height of the top of a fighter's pick volumes above its own position.
float TopOf(const PlayerBot& bot) {
    // Starting from 0 means a fighter without volumes gives 0, and the lift is then MergeGap
    // alone. With a top 1.2 above its position the lift is 1.2 + 0.1 = 1.3.
    float top = 0;
    for (const auto& volume : bot.PlacingColliders())
        if (volume) top = std::max(top, volume->Bounds().Max.y - bot.Object().Position().y);
    return top;
}

}  // namespace

const Colour DragFeedback::CellColour{0.55f, 1.0f, 0.55f, 1};
const Colour DragFeedback::MergeColour{1.0f, 0.82f, 0.2f, 1};
const Colour DragFeedback::RefusedColour{1.0f, 0.25f, 0.2f, 1};

void DragFeedback::ShakeHome(PlaceableObject& placeable) {
    // The body is the fighter's visible part; the object itself stays on its cell.
    PlayerBot* bot = placeable.PlayerBot();
    if (SceneObject* body = bot ? bot->Body() : nullptr)
        PunchPositionTween(*body, {0.18f, 0, 0}, 0.35f, 7, 0.8f);
}

void DragFeedback::OnCreate() { RegisterSingleInstance(*this); }

void DragFeedback::OnFrame() {
    _time += Time::DeltaTime(EngineOf(*this));
    NextGrid* grid = InstanceOf<NextGrid>(EngineOf(*this));
    PlaceableObject* held = grid ? grid->OnDragPlaceable() : nullptr;
    if (!held) {
        ShowMarker(NextGrid::DropKind::Home, nullptr);
        LiftBody(nullptr, 0);
        Glow(nullptr);
        return;
    }
    const NextGrid::DropKind kind = grid->DropPreview();
    GridPlace* cell = grid->DropCell();
    ShowMarker(kind, cell ? &cell->Object() : nullptr);
    // Null for every kind but Merge, which also brings the height back to Lift and ends the glow.
    PlayerBot* partner = kind == NextGrid::DropKind::Merge ? grid->ForMergeBot() : nullptr;
    LiftBody(held, partner ? TopOf(*partner) + MergeGap : Lift);
    Glow(partner);
}

void DragFeedback::OnDisable() {
    ShowMarker(NextGrid::DropKind::Home, nullptr);
    LiftBody(nullptr, 0);
    Glow(nullptr);
}

void DragFeedback::ShowMarker(NextGrid::DropKind kind, const SceneObject* cell) {
    // Past this line a kind other than Home implies a cell, so the position below can be read
    // without a check.
    if (!cell) kind = NextGrid::DropKind::Home;
    _shown = kind;
    MeshRenderer* marker = _marker.Get();
    if (!marker) return;
    marker->Visible = kind != NextGrid::DropKind::Home;
    if (!marker->Visible) return;
    // Just over the tile, under the fighters.
    marker->Object().SetPosition(cell->Position() + glm::vec3(0, 0.006f, 0));
    const Colour colour = kind == NextGrid::DropKind::Cell    ? CellColour
                          : kind == NextGrid::DropKind::Merge ? MergeColour
                                                              : RefusedColour;
    if (Material* material = marker->GetMaterial()) material->SetColour(colour);
}

void DragFeedback::LiftBody(PlaceableObject* held, float height) {
    PlayerBot* bot = held ? held->PlayerBot() : nullptr;
    SceneObject* body = bot ? bot->Body() : nullptr;
    if (SceneObject* lifted = _liftedBody.Get(); lifted && lifted != body)
        lifted->SetLocalPosition(_restPosition);
    if (!body) {
        _liftedBody.Reset();
        _lift = 0;
        return;
    }
    // The rest position is read once per lift: read again from a raised body, it would add the
    // height every frame (0.35, 0.7 and so on).
    if (_liftedBody.Get() != body) {
        // A shake from the last return ends first, so the rest position is the real one.
        KillTweens(*body, true);
        _liftedBody = body;
        _restPosition = body->LocalPosition();
    }
    _lift = height;
    // The body's own scale is the fighter's level; the lift is in its parent's units.
    body->SetLocalPosition(_restPosition + glm::vec3(0, height, 0));
}

void DragFeedback::Glow(PlayerBot* partner) {
    PlayerBot* glowing = dynamic_cast<PlayerBot*>(_glowing.Get());
    if (glowing && glowing != partner && glowing->Placeable()) glowing->Placeable()->SetDefaultMaterial();
    _glowing = static_cast<Component*>(partner);
    if (!partner || !partner->Placeable()) return;
    // The sine swings the factor between 0.5 and 1, so the emission runs from 0.225 to 0.45, about
    // 1.6 times a second.
    const float pulse = GlowEmission * (0.75f + 0.25f * std::sin(_time * 10));
    for (const auto& part : partner->Placeable()->MeshRenderers())
        if (Material* material = part ? part->GetMaterial() : nullptr) material->SetFloat("_Emission", pulse);
}

}  // namespace boltsquad
