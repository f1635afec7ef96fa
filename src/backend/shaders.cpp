/*
 * Holds the GLSL sources for instanced meshes, batched quads and the sky as plain strings. None
 * has a #version line, so one must be put in front before compiling. MeshVertex feeds MeshFragment
 * and QuadVertex feeds QuadFragment, while SkyVertex serves both SkyFragment and
 * FullscreenFragment; the in and out names of a pair must match. Opaque meshes and the sky write
 * alpha 0, which leaves that channel free to gather shadow coverage.
 */
#include "backend/shaders.h"

namespace boltsquad::shaders {

// Locations 0 and 1 hold the mesh's vertex, 2 to 7 the instance; they must agree with the
// attribute setup on the C++ side. The model matrix arrives as four columns, the last being the
// object's origin, which vAnchored subtracts. Normal example: with an x scale of 2, a normal x of
// 1 is divided by 4 and multiplied by 2, giving the 1/2 that an inverse transpose would. The floor
// of 1e-10 avoids dividing by zero for a flattened axis. The result is not unit length; the
// fragment shader normalizes it.
const char* MeshVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColour;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vAnchored;
flat out vec4 vColour;
flat out vec4 vParams;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 linear = mat3(model);
    // Inverse transpose of rotation * scale without shear: divide by the squared axis scales.
    vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vNormal = linear * (aNormal / max(scale2, vec3(1e-10)));
    vWorld = world.xyz;
    vLocal = aPosition;
    vAnchored = world.xyz - iModel3.xyz;
    vColour = iColour;
    vParams = iParams;
    gl_Position = uViewProjection * world;
}
)";

// vParams holds x the tile size (0 for no tiles), y the glow added on top, z the share of unlit
// colour and w the tile anchor. Cell (1.3, 2.6) floors to 1 + 2 = 3, which is odd, so it takes the
// lighter tone; floor and mod keep the pattern regular across negative coordinates too. The grout
// edge widens with fwidth, so distant tiles blur instead of flickering. Fog comes last and so
// covers glow as well. uLightDirection must be unit length, and uFogRange.x must lie below
// uFogRange.y, or smoothstep is undefined.
const char* MeshFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vAnchored;
flat in vec4 vColour;
flat in vec4 vParams;
uniform vec3 uEye;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform float uOpaquePass;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    vec3 base = vColour.rgb;
    if (vParams.x > 0.0) {
        // Tiles in world xz: a checker of two close tones with soft grout lines between tiles.
        // Anchored at the object's origin (vParams.w), they move with the object.
        vec2 cell = (vParams.w > 0.5 ? vAnchored.xz : vWorld.xz) / vParams.x;
        vec2 f = fract(cell);
        float checker = mod(floor(cell.x) + floor(cell.y), 2.0);
        base *= mix(0.94, 1.04, checker);
        float edge = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
        float width = fwidth(cell.x) + fwidth(cell.y);
        base *= mix(0.82, 1.0, smoothstep(0.02, 0.02 + max(width, 0.02), edge));
    }
    vec3 toEye = normalize(uEye - vWorld);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 halfway = normalize(uLightDirection + toEye);
    float specular = pow(max(dot(n, halfway), 0.0), 32.0) * 0.18;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.22;
    vec3 lit = base * (ambient + uLightColour * diffuse) + uLightColour * specular + vec3(rim);
    lit = mix(lit, base, vParams.z);
    lit += base * vParams.y;
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(uEye, vWorld));
    lit = mix(lit, uFogColour, fog);
    // The opaque pass leaves alpha 0 so that the shadow pass can collect blob coverage in it.
    fragColour = vec4(lit, uOpaquePass > 0.5 ? 0.0 : vColour.a);
}
)";

// Positions arrive already in clip space, so no matrix is applied here and quads from different
// projections can share a batch. vStyle is flat and taken from a single vertex, so all corners of
// a quad must carry the same aStyle. vShape is interpolated: xy runs across the quad while zw, the
// half size, should be equal at its corners.
const char* QuadVertex = R"(layout(location = 0) in vec4 aClip;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aStyle;
out vec2 vUv;
out vec4 vColour;
out vec4 vShape;
flat out vec4 vStyle;
void main() {
    vUv = aUv;
    vColour = aColour;
    vShape = aShape;
    vStyle = aStyle;
    gl_Position = aClip;
}
)";

// Shapes: 0 textured (the atlas, whose corner is white for plain quads), 1 rounded rectangle,
// 2 soft disc, 3 five-pointed star, 4 disc, 5 ring, 6 a picture (colours stored multiplied by
// their alpha, which filters cleanly, and divided out here for the blend). vShape.xy is the position inside
// the quad and vShape.zw its half size, in the same units; vStyle.y is the corner radius (or the ring width),
// vStyle.z the radial fill (1 full) for the round shapes.
const char* QuadFragment = R"(in vec2 vUv;
in vec4 vColour;
in vec4 vShape;
flat in vec4 vStyle;
uniform sampler2D uAtlas;
out vec4 fragColour;
float Coverage(float distance) {
    float aa = max(fwidth(distance), 1e-4);
    return clamp(0.5 - distance / aa, 0.0, 1.0);
}
float StarDistance(vec2 p, float r, float inner) {
    // Signed distance to a five-pointed star of outer radius r pointing up; inner is the
    // radius of the notches relative to r. Folding by the star's symmetry leaves one edge.
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
    int shape = int(vStyle.x + 0.5);
    vec4 colour = vColour;
    vec2 p = vShape.xy;
    vec2 h = max(vShape.zw, vec2(1e-5));
    if (shape == 0) {
        // The atlas holds coverage in its one channel: white ink of that alpha.
        colour.a *= texture(uAtlas, vUv).r;
    } else if (shape == 6) {
        vec4 texel = texture(uAtlas, vUv);
        colour *= vec4(texel.rgb / max(texel.a, 1e-4), texel.a);
    } else if (shape == 1) {
        float r = min(vStyle.y, min(h.x, h.y));
        vec2 q = abs(p) - h + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        colour.a *= Coverage(d);
    } else if (shape == 2) {
        float t = clamp(length(p / h), 0.0, 1.0);
        colour.a *= (1.0 - t * t) * (1.0 - t * t);
    } else if (shape == 3) {
        // A star with a darker rim, so that yellow reads over pale ground and sky.
        float d = StarDistance(p / h.y, 0.95, 0.45) * h.y;
        float rim = h.y * 0.06;
        colour.rgb = mix(colour.rgb * vec3(0.78, 0.50, 0.16), colour.rgb, Coverage(d + rim));
        colour.a *= Coverage(d);
    } else if (shape == 4 || shape == 5) {
        float d = length(p / h) - 1.0;
        float dist = d * min(h.x, h.y);
        if (shape == 5) dist = abs(dist + vStyle.y * 0.5) - vStyle.y * 0.5;
        colour.a *= Coverage(dist);
    }
    if (vStyle.z < 1.0 && shape != 0 && shape != 6) {
        // Radial fill clockwise from the top.
        float angle = atan(p.x, p.y);
        float turn = angle < 0.0 ? angle / 6.28318530718 + 1.0 : angle / 6.28318530718;
        if (turn > vStyle.z) discard;
    }
    if (colour.a <= 0.002) discard;
    fragColour = colour;
}
)";

// Makes one triangle from gl_VertexID alone, with no vertex buffer: ids 0, 1 and 2 give (-1, -1),
// (3, -1) and (-1, 3), which covers the whole screen. Draw it with exactly three vertices. Depth
// 0.9999 lies just inside the far plane, so the sky still passes a less-than test against a depth
// buffer cleared to 1.
const char* SkyVertex = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Unprojects the pixel on the near and far planes; their difference is the view ray, with the
// eye's position cancelled out. The power of 0.6 lifts the top colour in early: at an up of 0.1 it
// is already about a quarter of the mix. Below the horizon the change is complete at an up of
// -0.25.
const char* SkyFragment = R"(in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBelow;
out vec4 fragColour;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = direction.y;
    vec3 colour = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(up, 0.0, 1.0), 0.6))
                            : mix(uSkyHorizon, uSkyBelow, clamp(-up * 4.0, 0.0, 1.0));
    fragColour = vec4(colour, 0.0);
}
)";

// Writes zero to every channel of every covered pixel, so the effect of the pass rests on the
// blend, mask and stencil state set around it.
const char* FullscreenFragment = R"(in vec2 vNdc;
out vec4 fragColour;
void main() { fragColour = vec4(0.0); }
)";

}  // namespace boltsquad::shaders
