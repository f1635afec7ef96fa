#pragma once
// A short message shown on screen for a fixed number of drawn frames: the confirmation of an F12
// screenshot with the file's name. Counting frames, not seconds, keeps it the same in a counted
// run and in play.
#include <string>
#include <utility>
#include <vector>

namespace boltsquad {

class ScreenNotice {
public:
    static constexpr int ShownFrames = 150;  // 2.5 s at 60 frames a second

    void Show(std::vector<std::string> lines) {
        _lines = std::move(lines);
        _frames = ShownFrames;
    }
    // The lines of a screenshot's confirmation, or of its failure.
    static std::vector<std::string> ForScreenshot(const std::string& fileName, bool written) {
        if (written) return {"Screenshot saved", fileName};
        return {"Screenshot not saved", "see boltsquad.log"};
    }
    // Counts one drawn frame: the lines to draw in it, none once the notice has gone.
    std::vector<std::string> Tick() {
        if (_frames <= 0) return {};
        --_frames;
        return _lines;
    }

private:
    std::vector<std::string> _lines;
    int _frames = 0;
};

}  // namespace boltsquad
