#pragma once
// Sources of the backend's programs, in the GLSL that 3.30 core and ES 3.00 share; each is
// compiled after ShaderHeader (gl_api.h), which gives the target's version line.
namespace boltsquad::shaders {

// Lit, instanced primitives: per-vertex position and normal, per-instance model matrix, colour
// and parameters (x: tile size for a tiled surface or 0, y: emission, z: 1 for unlit).
extern const char* MeshVertex;
extern const char* MeshFragment;

// Quads whose corners arrive in clip space, with a shape evaluated per pixel (see QuadShape).
extern const char* QuadVertex;
extern const char* QuadFragment;

// A full-screen triangle: the sky gradient from the view direction.
extern const char* SkyVertex;
extern const char* SkyFragment;

// A full-screen triangle that writes nothing itself; blending does the work (the shadow pass).
extern const char* FullscreenFragment;

}  // namespace boltsquad::shaders
