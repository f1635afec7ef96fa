#include "modes/menu_director.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace boltsquad {

MenuDirector* MenuDirector::Instance(Engine& engine) { return InstanceOf<MenuDirector>(engine); }

void MenuDirector::OnCreate() { RegisterSingleInstance(*this); }

void MenuDirector::AddButton(UiRect& button, SceneName opens) { _buttons.push_back({&button, opens}); }

void MenuDirector::OnFrame() {
    const Canvas* canvas = _canvas.Get();
    if (canvas && canvas->CanvasSize() != _laidOutFor) Layout();
}

void MenuDirector::Open(SceneName scene) {
    if (_opening) {
        Log::Info("the menu is opening a scene already");
        return;
    }
    _opening = true;
    // Outside a frame the load destroys this component at once: nothing of it is used after.
    if (!LoadScene(EngineOf(*this), scene)) {
        _opening = false;
        Log::Warning("the menu cannot open the scene \"" + EnumName(scene) + "\"");
    }
}

void MenuDirector::Layout() {
    const Canvas* canvas = _canvas.Get();
    UiRect* group = _group.Get();
    if (!canvas || !group) return;
    _laidOutFor = canvas->CanvasSize();
    const int count = static_cast<int>(_buttons.size());
    const glm::vec2 area = glm::max(_laidOutFor - glm::vec2(2 * Margin, TitleHeight + Margin), glm::vec2(1));

    // The block of buttons in `columns` columns, and the scale at which it fits the area.
    auto block = [&](int columns) {
        const int rows = std::max(1, (count + columns - 1) / columns);
        return glm::vec2(columns * ButtonSize.x + (columns - 1) * ButtonGap,
                         rows * ButtonSize.y + (rows - 1) * ButtonGap);
    };
    auto fit = [&](glm::vec2 size) { return std::min({1.0f, area.x / size.x, area.y / size.y}); };
    // As many columns as make the buttons largest, up to three; fewer where two counts fit alike.
    _columns = 1;
    for (int columns = 2; columns <= std::min(count, MaxColumns); ++columns)
        if (fit(block(columns)) > fit(block(_columns))) _columns = columns;
    const glm::vec2 size = block(_columns);
    _scale = fit(size);

    // The block hangs below the title, centred in what is left of the screen.
    group->Place({0.5f, 1}, {0, -TitleHeight - (area.y - size.y * _scale) / 2}, size, {0.5f, 1});
    group->Object().SetLocalScale({_scale, _scale, 1});
    for (int n = 0; n < count; ++n) {
        UiRect* button = _buttons[static_cast<std::size_t>(n)].Rect.Get();
        if (!button) continue;
        const int row = n / _columns, column = n % _columns;
        // A last row that is not full stands in the middle.
        const int inRow = std::min(_columns, count - row * _columns);
        const float rowWidth = inRow * ButtonSize.x + (inRow - 1) * ButtonGap;
        const float x = (size.x - rowWidth) / 2 + column * (ButtonSize.x + ButtonGap);
        button->Place({0, 1}, {x, -row * (ButtonSize.y + ButtonGap)}, ButtonSize, {0, 1});
    }
}

std::vector<std::string> MenuDirector::ButtonNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : _buttons)
        if (const UiRect* rect = entry.Rect.Get()) names.push_back(rect->Object().Name());
    return names;
}

}  // namespace boltsquad
