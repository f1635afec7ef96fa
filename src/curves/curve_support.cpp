#include "curves/curve_support.h"

#include <cmath>
#include <sstream>

#include "engine/core/engine.h"

namespace boltsquad {

float FrameSeconds(const Component& component) {
    if (!component.IsAttached()) return 0;
    Engine* engine = component.Object().Store().Owner();
    return engine ? engine->Time().DeltaTime : 0.0f;
}

namespace {

// A progress that went `beyond` past an end of 0..1, counted from 0 along the path unfolded
// (so a walker that left 0..1 either way is still moving the way `beyond` grows), folded back in
// as a walker turning at both ends: modulo 2 it is on a leg away from 0 up to 1, on a leg back
// towards 0 above 1.
void Reflect(float& progress, bool& goingForward, float beyond) {
    const float m = std::fmod(beyond, 2.0f);
    goingForward = m <= 1;
    progress = goingForward ? m : 2 - m;
}

}  // namespace

void WalkPath(float& progress, bool& goingForward, float step, PathEnd end) {
    if (goingForward) {
        progress += step;
        if (progress > 1) {
            switch (end) {
                case PathEnd::Wrap: progress -= std::floor(progress); break;
                case PathEnd::Bounce: Reflect(progress, goingForward, progress); break;
                case PathEnd::Stop: progress = 1; break;
            }
        }
    } else {
        progress -= step;
        if (progress < 0) Reflect(progress, goingForward, -progress);
    }
}

PathEnd PathEndOfMode(std::int32_t mode) {
    return mode == 0 ? PathEnd::Stop : mode == 1 ? PathEnd::Wrap : PathEnd::Bounce;
}

std::optional<float> PassStep(const Component& walker, float duration, SettingWarning& warning,
                              const char* kind) {
    const bool good = warning.Check(duration > 0, [&] {
        std::ostringstream text;
        text << kind << " on " << walker.Object().Name() << ": a duration of " << duration
             << " s cannot move along a path; it stays where it is";
        return text.str();
    });
    if (!good) return std::nullopt;
    return FrameSeconds(walker) / duration;
}

}  // namespace boltsquad
