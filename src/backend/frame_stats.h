#pragma once
// Frame figures: wall time per frame, the engine's update, the backend's share of the CPU and
// the draw calls. The backend figures are CPU time of the drawing thread, so the software
// rasteriser's worker threads (and waiting for the display) are not counted; "prepare" is the
// part that only reads the scene and builds the batches, before any GL call.
#include <string>
#include <vector>

namespace boltsquad {

struct FrameSample {
    double FrameMs = 0;    // wall time from one frame's start to the next
    double UpdateMs = 0;   // engine step, CPU of the main thread
    double PrepareMs = 0;  // reading the scene and batching
    double BackendMs = 0;  // the whole draw: preparing plus issuing GL commands, before the swap
    int DrawCalls = 0;
    int Objects = 0;
};

class FrameStats {
public:
    void Add(const FrameSample& sample);
    int Count() const { return static_cast<int>(_samples.size()); }
    const FrameSample& Last() const { return _samples.back(); }

    // The lines of the F3 overlay, from the last frames.
    std::vector<std::string> OverlayLines() const;
    // The figures printed by --stats at exit (first frames, which warm caches, are left out).
    std::string Summary() const;

    // Seconds of CPU of the calling thread.
    static double ThreadCpuSeconds();

private:
    std::vector<FrameSample> _samples;
};

}  // namespace boltsquad
