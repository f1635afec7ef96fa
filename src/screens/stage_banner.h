#pragma once
// The banner that announces each new stage of a battle in the middle of the screen ("STAGE 2"),
// and "BOSS" for the closing stage, which has no number: it pops in large, settles, stays a
// moment and fades. It runs on the game's time, so a paused game holds it.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_text.h"

namespace boltsquad {

class StageBanner : public ComponentOf<StageBanner> {
public:
    static constexpr float ShowSeconds = 3.2f;
    static constexpr float PopSeconds = 0.25f;
    static constexpr float FadeSeconds = 0.5f;
    // The closing stage's banner.
    static constexpr const char* BossText = "BOSS";

    // Shows `text` from now on for ShowSeconds (a banner already showing gives way).
    void Show(const std::string& text);
    // The text while the banner shows, else none.
    std::optional<std::string> Shown() const;

    void OnFrame() override;

    // ---- Authoring (the scene and tests)
    void SetText(Text* text);
    Text* BannerText() const { return _text.Get(); }

private:
    void Place();

    Handle<Text> _text;
    float _age = 0;
    bool _showing = false;
};

// The banner's text for a numbered stage.
std::string StageBannerText(int stage);

}  // namespace boltsquad
