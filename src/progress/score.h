#pragma once
// The player's money counter. The money is an observable integer; a label shows it, and an
// after-change handler keeps the progress record's MoneyCount (and MoneyCountChanged) in step
// with every change, purchases included, without saving. Payments, setting and clearing save
// at once; purchases reach the file with the next save.
#include <cstdint>
#include <optional>

#include "core/next_var.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "progress/level_config.h"

namespace boltsquad {

class MainModel;

class Score : public ComponentOf<Score> {
public:
    static Score* Instance(Engine& engine);

    const NextVar<std::int32_t>& ScoreValue() const { return _scoreValue; }
    std::int32_t Money() const { return _scoreValue.Value(); }
    // The balance asset, once loaded on the first frame (none when the asset is missing).
    const std::optional<LevelConfig>& Config() const { return _levelConfig; }

    // The label that shows the money; set by the scene.
    void SetScoreText(Text* label) { _scoreText = label; }
    Text* ScoreText() const { return _scoreText.Get(); }

    // Money plus amount; label; record; save.
    void AddScoreValue(std::int32_t amount);
    // Money = amount; label; record; save (also when the money does not change).
    void SetScoreValue(std::int32_t amount);
    // Money = 0; label; record; save.
    void ClearScore();
    // Takes at most what there is: amount, or all the money when there is less. Label; no save.
    std::int32_t GetScoreValue(std::int32_t amount);
    // False, changing nothing, when the money is below the price; otherwise takes it. No save.
    bool Buy(std::int32_t price);
    // Money plus amount; label; no save.
    void Sell(std::int32_t amount);
    // Hears "loaded": a record whose money ever changed through Score brings its money back
    // (label, no save).
    void Load(MainModel* model);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void OnScoreChanged(std::int32_t money);
    void ShowScore();
    void WriteRecordAndSave();

    Handle<Text> _scoreText;
    NextVar<std::int32_t> _scoreValue{0};
    std::optional<LevelConfig> _levelConfig;
    bool _registered = false;
};

}  // namespace boltsquad
