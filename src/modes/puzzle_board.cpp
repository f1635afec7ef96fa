#include "modes/puzzle_board.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>

#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "engine/core/random.h"
#include "modes/drag_and_drop_item.h"

namespace boltsquad {

int PuzzleBoard::SpotIndex(const SceneObject* spot) const {
    for (std::size_t i = 0; i < _spots.size(); ++i)
        if (spot && _spots[i].Get() == spot) return static_cast<int>(i);
    return -1;
}

int PuzzleBoard::LockedCount() const {
    return static_cast<int>(std::count_if(_pieces.begin(), _pieces.end(),
                                          [](const Handle<PuzzleItem>& p) { return p && p->Locked(); }));
}

void PuzzleBoard::Deal(bool glide) {
    // A uniformly shuffled order of the spots (Fisher and Yates), drawn from the game's source.
    std::vector<int> order(_spots.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    for (int i = static_cast<int>(order.size()) - 1; i >= 1; --i)
        std::swap(order[static_cast<std::size_t>(i)],
                  order[static_cast<std::size_t>(Random::Range(EngineOf(*this), 0, i + 1))]);
    for (std::size_t i = 0; i < _pieces.size() && i < order.size(); ++i) {
        PuzzleItem* piece = _pieces[i].Get();
        SceneObject* spot = _spots[static_cast<std::size_t>(order[i])].Get();
        if (piece && spot) piece->MoveItem(*spot, glide ? DealTime : 0, true);
    }
}

void PuzzleBoard::PlayAgain() {
    for (auto& piece : _pieces)
        if (piece) piece->ResetForNewGame();
    _complete = false;
    if (_panel) _panel->SetActive(false);
    Deal(true);
    ShowCount();
}

void PuzzleBoard::OnFirstFrame() {
    if (_panel) _panel->SetActive(false);
    Deal(false);
    Frame();
    ShowCount();
}

void PuzzleBoard::ShowCount() {
    if (Text* counter = _counter.Get())
        counter->Value = "Placed " + std::to_string(LockedCount()) + " / " + std::to_string(_pieces.size());
}

void PuzzleBoard::OnFrame() {
    Frame();
    ShowCount();
    if (_complete || _pieces.empty() || LockedCount() < static_cast<int>(_pieces.size())) return;
    _complete = true;
    ++_gamesCompleted;
    if (ParticleEffect* burst = _burst.Get()) burst->Play();
    Audio::PlayEffect(EngineOf(*this), Sounds::StageCleared);
    if (_panel) _panel->SetActive(true);
}

void PuzzleBoard::Frame() {
    Camera* camera = _camera.Get();
    if (!camera) return;
    const glm::vec2 screen = camera->Viewport();
    if (screen == _framedFor || screen.x < 1 || screen.y < 1) return;
    _framedFor = screen;
    const float aspect = screen.x / screen.y;
    const glm::vec3 size = _viewMax - _viewMin;
    // The share of the screen's height that the title takes (canvases scale by the shorter side).
    const float titleShare = std::min(0.5f, _titleUnits * (std::min(screen.x, screen.y) / 1080) / screen.y);
    const float below = 1 - titleShare;
    // The height seen at the board's depth: the box below the title, and its width across.
    const float seen = std::max(size.y / below, size.x / aspect);
    camera->FieldOfView = glm::degrees(2 * std::atan(seen * 0.5f / DragAndDropItem::HoldDepth));
    const glm::vec3 centre = (_viewMin + _viewMax) * 0.5f;
    // The box's middle sits in the middle of the part below the title.
    const float up = seen * titleShare * 0.5f;
    camera->Object().SetPosition({centre.x, centre.y + up, _viewMin.z - DragAndDropItem::HoldDepth});
}

}  // namespace boltsquad
