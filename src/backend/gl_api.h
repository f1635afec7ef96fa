#pragma once
// The GL of the renderer: OpenGL 3.3 core through epoxy on the desktop, WebGL 2 (OpenGL ES 3.0)
// through emscripten's GL library in the browser. The drawing code uses only what both offer,
// and its shaders are written once in the part of GLSL that 3.30 core and ES 3.00 share; each
// program's sources start with ShaderHeader, this target's version line and defaults.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace boltsquad {

#ifdef __EMSCRIPTEN__
// GL ES wants the precisions stated; high precision matches the desktop's.
inline constexpr const char* ShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* ShaderHeader = "#version 330 core\n";
#endif

}  // namespace boltsquad
