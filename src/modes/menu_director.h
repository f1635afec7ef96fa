#pragma once
// Runs the "Menu" scene: opens the scene of the button clicked (once: a second click before the
// load does nothing), and lays the buttons out below the title for the screen's shape, in one
// column or two, whichever shows them larger, shrunk where even that does not fit.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "progress/scene_name.h"

namespace boltsquad {

class MenuDirector : public ComponentOf<MenuDirector> {
public:
    // A button's size and the room between buttons, in canvas units.
    static constexpr glm::vec2 ButtonSize{900, 200};
    static constexpr float ButtonGap = 40;
    static constexpr int MaxColumns = 3;
    // The height the title takes at the top, and the margin kept around the buttons.
    static constexpr float TitleHeight = 330;
    static constexpr float Margin = 40;

    static MenuDirector* Instance(Engine& engine);

    // ---- Authoring
    void SetCanvas(Canvas& canvas) { _canvas = &canvas; }
    // The object whose rectangle holds the buttons; the layout places and scales it.
    void SetGroup(UiRect& group) { _group = &group; }
    void AddButton(UiRect& button, SceneName opens);

    void OnCreate() override;
    void OnFrame() override;

    // Loads `scene` at the end of the frame; once a load is asked for, further ones are refused.
    void Open(SceneName scene);
    bool Opening() const { return _opening; }

    // Places the buttons for the canvas's size now (also done whenever that size changes).
    void Layout();
    int Columns() const { return _columns; }
    float ButtonScale() const { return _scale; }
    std::vector<std::string> ButtonNames() const;

private:
    struct Entry {
        Handle<UiRect> Rect;
        SceneName Opens;
    };

    Handle<Canvas> _canvas;
    Handle<UiRect> _group;
    std::vector<Entry> _buttons;
    glm::vec2 _laidOutFor{0};
    int _columns = 1;
    float _scale = 1;
    bool _opening = false;
};

}  // namespace boltsquad
