#pragma once
// A linked GLSL program. Compile and link failures are logged with the driver's message and
// leave the program empty, so a broken shader draws nothing instead of crashing the game.
#include "backend/gl_api.h"

namespace boltsquad {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; `name` only labels the log line on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool Valid() const { return _id != 0; }
    GLuint Id() const { return _id; }
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    GLint Uniform(const char* name) const;
    void Use() const;

private:
    GLuint _id = 0;
};

// Seconds of CPU used by the calling thread so far (in the browser, wall seconds).
double ThreadCpuSeconds();

// The number of GL draw calls issued, and the CPU time spent inside the GL implementation on
// uploads and draws: with a software GL, vertex shading and triangle setup run there, on this
// thread, and they are the rasteriser's cost rather than the backend's.
struct DrawCounter {
    int DrawCalls = 0;
    int Instances = 0;
    double GlSeconds = 0;
    void Reset() { *this = {}; }
};

// Adds the CPU time of its lifetime to a counter's GlSeconds.
class GlTime {
public:
    explicit GlTime(DrawCounter& counter) : _counter(counter), _start(ThreadCpuSeconds()) {}
    ~GlTime() { _counter.GlSeconds += ThreadCpuSeconds() - _start; }
    GlTime(const GlTime&) = delete;
    GlTime& operator=(const GlTime&) = delete;

private:
    DrawCounter& _counter;
    double _start;
};

}  // namespace boltsquad
