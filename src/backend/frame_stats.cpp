/*
 * Collects one sample per frame and turns the list into text, either a short live panel or a
 * longer report. Both readers choose where their range of samples starts and pass it to Measure
 * with a small getter for one field, so the same mean, 95th percentile and maximum serve every
 * figure. Samples stay in the order they were added, which both ranges rely on.
 */
#include "backend/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace boltsquad {
namespace {

struct Figures {
    double Mean = 0, P95 = 0, Max = 0;
};

// Copies the chosen field out before sorting, so the samples keep their order. An empty range
// gives zeros instead of a division by zero.
template <class F>
Figures Measure(const std::vector<FrameSample>& samples, std::size_t from, F&& get) {
    std::vector<double> values;
    for (std::size_t i = from; i < samples.size(); ++i) values.push_back(get(samples[i]));
    Figures f;
    if (values.empty()) return f;
    for (double v : values) f.Mean += v;
    f.Mean /= static_cast<double>(values.size());
    std::sort(values.begin(), values.end());
    // The index is into the sorted values: 60 samples give 57, the 58th smallest, and a single
    // sample gives index 0.
    f.P95 = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    f.Max = values.back();
    return f;
}

}  // namespace

void FrameStats::Add(const FrameSample& sample) { _samples.push_back(sample); }

std::vector<std::string> FrameStats::OverlayLines() const {
    if (_samples.empty()) return {"collecting frames..."};
    // Averages the last 60 frames, or all of them while there are fewer, so the panel follows
    // recent changes without flickering.
    const std::size_t from = _samples.size() > 60 ? _samples.size() - 60 : 0;
    auto frame = Measure(_samples, from, [](const FrameSample& s) { return s.FrameMs; });
    auto update = Measure(_samples, from, [](const FrameSample& s) { return s.UpdateMs; });
    auto draw = Measure(_samples, from, [](const FrameSample& s) { return s.BackendMs; });
    // Short lines, so the panel fits a narrow window at its full size.
    char line[5][96];
    // The rate is taken from the mean time, not averaged from single rates: 16.67 ms shows 60 fps.
    // A zero mean shows 0.
    std::snprintf(line[0], sizeof line[0], "frame %.2f ms (%.0f fps)", frame.Mean,
                  frame.Mean > 0 ? 1000 / frame.Mean : 0);
    auto gl = Measure(_samples, from, [](const FrameSample& s) { return s.GlMs; });
    std::snprintf(line[1], sizeof line[1], "update %.2f ms", update.Mean);
    std::snprintf(line[2], sizeof line[2], "draw %.2f ms (+%.2f in GL)", draw.Mean, gl.Mean);
    // Draw calls and objects are the latest frame's counts, not averages; the early return for an
    // empty list makes `back()` valid here.
    std::snprintf(line[3], sizeof line[3], "draw calls %d", _samples.back().DrawCalls);
    std::snprintf(line[4], sizeof line[4], "objects %d", _samples.back().Objects);
    return {line[0], line[1], line[2], line[3], line[4]};
}

std::string FrameStats::Summary() const {
    // Once there are more than 20 samples the first 10 are left out, so that slow starting frames
    // do not weigh on the figures: 25 samples measure 15, while 20 measure all 20.
    const std::size_t from = _samples.size() > 20 ? 10 : 0;
    auto frame = Measure(_samples, from, [](const FrameSample& s) { return s.FrameMs; });
    auto update = Measure(_samples, from, [](const FrameSample& s) { return s.UpdateMs; });
    auto prepare = Measure(_samples, from, [](const FrameSample& s) { return s.PrepareMs; });
    auto backend = Measure(_samples, from, [](const FrameSample& s) { return s.BackendMs; });
    auto gl = Measure(_samples, from, [](const FrameSample& s) { return s.GlMs; });
    auto calls =
        Measure(_samples, from, [](const FrameSample& s) { return static_cast<double>(s.DrawCalls); });
    auto objects =
        Measure(_samples, from, [](const FrameSample& s) { return static_cast<double>(s.Objects); });
    char text[1024];
    std::snprintf(text, sizeof text,
                  "stats: %d frames (%zu measured)\n"
                  "stats: frame %.2f ms mean, %.2f ms p95\n"
                  "stats: update %.3f ms mean, %.3f ms p95 (engine step, CPU)\n"
                  "stats: backend %.3f ms mean, %.3f ms p95, %.3f ms max (CPU of the draw, not counting time "
                  "inside GL)\n"
                  "stats: prepare %.3f ms mean, %.3f ms p95 (reading the scene and batching)\n"
                  "stats: inside GL %.3f ms mean, %.3f ms p95 (the GL implementation on the main thread)\n"
                  "stats: draw calls %.1f mean, %.0f max\n"
                  "stats: objects %.0f mean, %.0f max\n",
                  Count(), _samples.size() - from, frame.Mean, frame.P95, update.Mean, update.P95,
                  backend.Mean, backend.P95, backend.Max, prepare.Mean, prepare.P95, gl.Mean, gl.P95,
                  calls.Mean, calls.Max, objects.Mean, objects.Max);
    return text;
}

}  // namespace boltsquad
