#pragma once
// A linked GLSL program. Compile and link failures are logged with the driver's message and
// leave the program empty, so a broken shader draws nothing instead of crashing the game.
#include <epoxy/gl.h>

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

// The number of GL draw calls issued: every draw in the backend goes through these counters so
// that the frame figures are exact.
struct DrawCounter {
    int DrawCalls = 0;
    int Instances = 0;
    void Reset() { *this = {}; }
};

}  // namespace boltsquad
