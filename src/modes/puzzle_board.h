#pragma once
// Runs the picture puzzle: deals the nine pieces to shuffled spots of the panel (from the game's
// seedable random source), counts the pieces locked in, and once all are, says so ("Complete")
// with a burst over the board and a sound and offers another game, which deals the pieces again.
// It also frames the camera on the board and the panel for the screen's shape.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/ui.h"
#include "modes/puzzle_item.h"
#include "modes/puzzle_item_place.h"

namespace boltsquad {

class PuzzleBoard : public ComponentOf<PuzzleBoard> {
public:
    // Glide of a piece to its spot when another game is dealt.
    static constexpr float DealTime = 0.25f;

    const std::vector<Handle<PuzzleItem>>& Pieces() const { return _pieces; }
    const std::vector<Handle<PuzzleItemPlace>>& Places() const { return _places; }
    const std::vector<Handle<SceneObject>>& Spots() const { return _spots; }
    // The spot's index on the panel, or -1.
    int SpotIndex(const SceneObject* spot) const;
    int LockedCount() const;
    bool Complete() const { return _complete; }
    int GamesCompleted() const { return _gamesCompleted; }

    // Deals every piece to a shuffled spot: at once for the first game, gliding for the next.
    void Deal(bool glide);
    // Another game: every piece unlocked and dealt again.
    void PlayAgain();

    void OnFirstFrame() override;
    void OnFrame() override;

    // ---- Authoring (the scene)
    void AddPiece(PuzzleItem& piece) { _pieces.emplace_back(&piece); }
    void AddPlace(PuzzleItemPlace& place) { _places.emplace_back(&place); }
    void AddSpot(SceneObject& spot) { _spots.emplace_back(&spot); }
    void SetCompleteBurst(ParticleEffect* burst) { _burst = burst; }
    void SetCompletePanel(SceneObject* panel) { _panel = panel; }
    void SetCounter(Text* counter) { _counter = counter; }
    // The camera looks at the box from `HoldDepth` in front of it (so dragged pieces stay on the
    // board's plane), its field of view wide enough for the box below the title, which is
    // `titleUnits` tall on a canvas scaled by the screen's shorter side.
    void SetView(Camera& camera, glm::vec3 min, glm::vec3 max, float titleUnits) {
        _camera = &camera;
        _viewMin = min;
        _viewMax = max;
        _titleUnits = titleUnits;
    }

private:
    void Frame();
    void ShowCount();

    std::vector<Handle<PuzzleItem>> _pieces;
    std::vector<Handle<PuzzleItemPlace>> _places;
    std::vector<Handle<SceneObject>> _spots;
    Handle<ParticleEffect> _burst;
    Handle<SceneObject> _panel;
    Handle<Text> _counter;
    Handle<Camera> _camera;
    glm::vec3 _viewMin{0}, _viewMax{0};
    float _titleUnits = 0;
    glm::vec2 _framedFor{0};
    bool _complete = false;
    int _gamesCompleted = 0;
};

}  // namespace boltsquad
