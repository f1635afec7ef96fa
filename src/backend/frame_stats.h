#pragma once
// Frame figures: wall time per frame, the engine's update, the backend's share of the CPU and
// the draw calls. The backend figures are CPU time of the drawing thread less the time spent
// inside GL calls, so the GL implementation (a software rasteriser's vertex work on this thread
// and its worker threads) and waiting for the display are not counted; "prepare" is the part
// that only reads the scene and builds the batches.
#include <string>
#include <vector>

#include "backend/gl_program.h"

namespace boltsquad {

struct FrameSample {
    double FrameMs = 0;    // wall time from one frame's start to the next
    double UpdateMs = 0;   // engine step, CPU of the main thread
    double PrepareMs = 0;  // reading the scene and batching
    double BackendMs = 0;  // the draw before the swap, less the time inside GL uploads and draws
    double GlMs = 0;       // inside GL uploads and draws (a software GL's vertex work)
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

private:
    std::vector<FrameSample> _samples;
};

}  // namespace boltsquad
