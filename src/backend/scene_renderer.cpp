#include "backend/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "backend/frame_stats.h"
#include "backend/interface_drawer.h"
#include "backend/look.h"
#include "backend/shaders.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/procedural_pose.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_focus.h"

namespace boltsquad {
namespace {

// The centre of the atlas's first texel: linear filtering there takes nothing from its neighbours,
// so untextured quads get the corner's pure value.
constexpr glm::vec2 WhiteUv{0.5f / FontAtlas::AtlasSize, 0.5f / FontAtlas::AtlasSize};

// Material properties the shaders understand besides "_Color". Most materials have none, and
// this runs for every mesh of every frame.
glm::vec4 ParamsOf(const Material* m) {
    // The early return spares the four lookups by name, and the static strings spare building the
    // keys on each call.
    if (!m || m->Floats().empty()) return glm::vec4(0);
    static const std::string tiles = "_Tiles", emission = "_Emission", unlit = "_Unlit",
                             origin = "_TileOrigin";
    return {m->GetFloat(tiles), m->GetFloat(emission), m->GetFloat(unlit), m->GetFloat(origin)};
}

// A mesh or particle without a material is opaque light grey; ribbons and sprites fall back to
// white instead, which leaves their own colours unchanged.
Colour ColourOf(const Material* m) { return m ? m->GetColour() : Colour(0.8f, 0.8f, 0.8f, 1); }

}  // namespace

SceneRenderer::SceneRenderer() : _interface(std::make_unique<InterfaceDrawer>()) {}

// Names still at zero were never created and are skipped; deleting the others needs the GL context
// to be current.
SceneRenderer::~SceneRenderer() {
    if (_atlasTexture) glDeleteTextures(1, &_atlasTexture);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
}

bool SceneRenderer::Create(const std::filesystem::path& fontFile) {
    bool ok = _meshProgram.Build("mesh", shaders::MeshVertex, shaders::MeshFragment);
    ok = _quadProgram.Build("quad", shaders::QuadVertex, shaders::QuadFragment) && ok;
    ok = _skyProgram.Build("sky", shaders::SkyVertex, shaders::SkyFragment) && ok;
    ok = _shadowProgram.Build("shadow", shaders::SkyVertex, shaders::FullscreenFragment) && ok;
    const MeshData data[SlotCount] = {Shape::Box(),           Shape::Sphere(14, 10), Shape::Cylinder(16),
                                      Shape::Capsule(14, 10), Shape::Sphere(8, 6),   Shape::Cylinder(8),
                                      Shape::Capsule(8, 6)};
    for (int i = 0; i < SlotCount; ++i) ok = _meshes[i].Create(data[i]) && ok;
    ok = _quads.Create() && ok;
    glGenVertexArrays(1, &_emptyVao);
    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::AtlasSize, FontAtlas::AtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    _font.Open(fontFile);
    return ok;
}

// Files one renderer under its mesh and, inside that, as transparent, shadow-casting or other.
// Needs _poses and _view prepared for this frame, and takes the colour and parameters from the
// first material alone.
void SceneRenderer::AddMesh(const MeshRenderer& renderer) {
    const Material* material = renderer.MaterialCount() > 0 ? renderer.GetMaterial(0) : nullptr;
    MeshInstance instance;
    const SceneObject& object = renderer.Object();
    instance.Colour = ColourOf(material);
    // Below one step of an 8-bit channel (1/255 is about 0.0039) the part would not show, so it is
    // dropped before any matrix work.
    if (instance.Colour.w <= 0.003f) return;
    instance.Model = _poses.WorldOf(object);
    instance.Params = ParamsOf(material);

    // The axes' lengths in the world matrix: the object's scale in the world, for the level of
    // detail and the shadow.
    const glm::vec3 scale(glm::length(glm::vec3(instance.Model[0])),
                          glm::length(glm::vec3(instance.Model[1])),
                          glm::length(glm::vec3(instance.Model[2])));
    // The largest axis decides: a sphere scaled to 0.25 uses the 8 by 6 mesh, while one with a
    // single axis at 0.3 or more keeps the finer mesh.
    const bool small = std::max({scale.x, scale.y, scale.z}) < 0.3f;
    MeshLists* lists = nullptr;
    switch (renderer.Kind) {
        case MeshKind::Box: lists = &_lists[SlotBox]; break;
        case MeshKind::Sphere: lists = &_lists[small ? SlotSmallSphere : SlotSphere]; break;
        case MeshKind::Cylinder: lists = &_lists[small ? SlotSmallCylinder : SlotCylinder]; break;
        case MeshKind::Capsule: lists = &_lists[small ? SlotSmallCapsule : SlotCapsule]; break;
        case MeshKind::Custom: {
            const MeshData* data = renderer.CustomMesh();
            if (!data) return;
            // GPU copies are keyed by the mesh data's address, so renderers sharing the data share
            // one copy and one instance list. A new entry starts without a copy and is built at
            // once; later the vertex and triangle counts decide whether to rebuild.
            CustomMesh& custom = _custom[data];
            if (!custom.Gpu || custom.Vertices != data->VertexCount() ||
                custom.Triangles != data->TriangleCount()) {
                custom.Gpu = std::make_unique<GpuMesh>();
                // The counts are stored before the copy is attempted, so a mesh that fails is
                // reported once and not retried each frame while its counts stay the same.
                custom.Vertices = data->VertexCount();
                custom.Triangles = data->TriangleCount();
                if (!custom.Gpu->Create(*data))
                    Log::Warning("backend: a custom mesh of \"" + object.Name() + "\" cannot be drawn");
            }
            // Upload reads this stamp to decide when the copy has gone unused for too long.
            custom.LastUsed = _frame;
            lists = &custom.Lists;
            break;
        }
    }
    // Transparent parts leave here, so they cast no blob and never mark the stencil.
    if (instance.Colour.w < 0.999f) {
        lists->Transparent.push_back(instance);
        return;
    }
    // Standing, solid parts get a blob on the ground beneath; flat ones (tiles, plates) do not.
    const float footprint = std::max(scale.x, scale.z);
    // Cylinders and capsules are two units tall at scale 1, boxes and spheres one. With a
    // footprint of 1 and a y scale of 0.2, a box is too flat for a blob (0.2 < 0.3) but a cylinder
    // (0.4) casts one.
    const float height =
        renderer.Kind == MeshKind::Box || renderer.Kind == MeshKind::Sphere ? scale.y : scale.y * 2;
    const glm::vec3 centre = glm::vec3(instance.Model[3]);
    const float above = centre.y - look::BlobHeight;
    if (renderer.CastShadow && height >= 0.3f * footprint && above > 0 && above < look::BlobFadeHeight &&
        footprint < 6) {
        // The blob weakens linearly with the centre's height: halfway to BlobFadeHeight it has
        // half of BlobStrength. Casters and blobs are chosen together, so a part that throws a
        // blob is also kept clear of it by the stencil.
        AddBlob(centre, footprint * 0.75f, look::BlobStrength * (1 - above / look::BlobFadeHeight));
        lists->Casters.push_back(instance);
    } else {
        lists->Others.push_back(instance);
    }
}

void SceneRenderer::AddBlob(glm::vec3 centre, float radius, float strength) {
    // The two-component centre holds world x and z, so its y is the world z; AddBlobQuads puts the
    // height back.
    _blobs.push_back({{centre.x, centre.z}, radius, strength});
}

// Turns a polyline into a ribbon facing the camera, one quad per segment. Width and colour follow
// the distance travelled along the line, not the point number.
void SceneRenderer::AddLine(const LineRenderer& line) {
    const std::vector<glm::vec3> points = line.WorldPositions();
    const std::size_t n = points.size();
    if (n < 2) return;
    // A loop has one more segment, back to the first point: 4 points give 4 segments and 5
    // distances, against 3 and 4 for an open line.
    const std::size_t segments = line.Loop ? n : n - 1;
    std::vector<float> along(segments + 1, 0);
    for (std::size_t i = 0; i < segments; ++i)
        along[i + 1] = along[i] + glm::length(points[(i + 1) % n] - points[i]);
    // When all points coincide the length is 0; dividing by 1 instead keeps every position at 0
    // rather than NaN.
    const float total = along.back() > 0 ? along.back() : 1;
    // Finds the ribbon's two border points at point i. Lengths of 3 and 1 give positions 0, 0.75
    // and 1. In a loop i reaches n, which wraps to point 0 but keeps position 1, so the end may
    // differ in width and colour from the start.
    auto edge = [&](std::size_t i, glm::vec3& left, glm::vec3& right, glm::vec4& colour) {
        const glm::vec3 p = points[i % n];
        // Open ends have one neighbour and use themselves for the other, so the tangent there
        // follows the single segment; inner points average the directions on both sides.
        const glm::vec3 prev = (i == 0 && !line.Loop) ? p : points[(i + n - 1) % n];
        const glm::vec3 next = (i >= n - 1 && !line.Loop) ? p : points[(i + 1) % n];
        glm::vec3 tangent = next - prev;
        // Neighbours on the same spot give no direction, and normalizing a zero vector would
        // spread NaN through the corners.
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = _view.Right;
        glm::vec3 side = glm::cross(glm::normalize(tangent), glm::normalize(_view.Eye - p));
        // A line pointing straight at the eye has no sideways direction either; the camera's up
        // stands in for it.
        if (glm::dot(side, side) < 1e-12f) side = _view.Up;
        const float t = along[i] / total;
        side = glm::normalize(side) * (line.WidthAt(t) * 0.5f);
        left = p - side;
        right = p + side;
        colour = line.ColourGradient.Evaluate(t);
    };
    const Material* material = line.MaterialCount() > 0 ? line.GetMaterial(0) : nullptr;
    const glm::vec4 tint = material ? material->GetColour() : glm::vec4(1);
    glm::vec3 l0, r0, l1, r1;
    glm::vec4 c0, c1;
    // Each step hands its far edge to the next segment as the near one, so neighbouring quads
    // share exact corners and no gap opens at a bend.
    edge(0, l0, r0, c0);
    for (std::size_t i = 0; i < segments; ++i) {
        edge(i + 1, l1, r1, c1);
        const glm::vec4 clip[4] = {_view.ToClip(l0), _view.ToClip(l1), _view.ToClip(r1), _view.ToClip(r0)};
        const glm::vec4 colours[4] = {c0 * tint, c1 * tint, c1 * tint, c0 * tint};
        _quads.Add(clip, WhiteUv, WhiteUv, colours, {1, 1}, {});
        l0 = l1, r0 = r1, c0 = c1;
    }
}

void SceneRenderer::AddSprite(const SpriteRenderer& sprite) {
    if (sprite.Sprite.empty() && !sprite.Picture) return;
    const SceneObject& object = sprite.Object();
    const glm::vec2 half = sprite.Size * 0.5f;
    const glm::vec2 low = -sprite.Pivot * sprite.Size, high = (glm::vec2(1) - sprite.Pivot) * sprite.Size;
    const glm::vec3 corners[4] = {
        object.TransformPoint({low.x, low.y, 0}), object.TransformPoint({high.x, low.y, 0}),
        object.TransformPoint({high.x, high.y, 0}), object.TransformPoint({low.x, high.y, 0})};
    glm::vec4 clip[4];
    for (int i = 0; i < 4; ++i) clip[i] = _view.ToClip(corners[i]);
    const Material* material = sprite.MaterialCount() > 0 ? sprite.GetMaterial(0) : nullptr;
    const glm::vec4 colour = sprite.GetColour() * (material ? material->GetColour() : glm::vec4(1));
    if (sprite.Picture) {
        // The picture's rows run from the top: the region's bottom left corner is its largest v.
        const glm::vec2 a = sprite.RegionMin, b = sprite.RegionMax;
        const glm::vec2 uv0(sprite.FlipX ? b.x : a.x, sprite.FlipY ? a.y : b.y);
        const glm::vec2 uv1(sprite.FlipX ? a.x : b.x, sprite.FlipY ? b.y : a.y);
        _quads.UsePicture(sprite.Picture);
        _quads.Add(clip, uv0, uv1, colour, half, {QuadShape::Picture, 0, 1});
        _quads.UsePicture(nullptr);
        return;
    }
    QuadStyle style{ShapeForSprite(sprite.Sprite), std::min(half.x, half.y) * 0.3f, SpriteFill(material)};
    if (style.Fill <= 0) return;
    if (style.Shape == QuadShape::Textured) style.Shape = QuadShape::RoundedRect;
    _quads.Add(clip, WhiteUv, WhiteUv, colour, half, style);
}

// Adds a camera-facing disc for each live particle worth drawing, fading with age. Collect and
// AddWorldQuads call this for separate sets of effects, split by OverInterface.
void SceneRenderer::AddParticles(const ParticleEffect& effect) {
    const glm::vec4 tint = ColourOf(&effect.ParticleMaterial);
    // Projection is linear before the divide: a corner's clip position is the centre's plus the
    // projected half axes, so each particle costs one projection, not four.
    const glm::vec4 right = _view.ViewProjection * glm::vec4(_view.Right, 0);
    // The 0 in w makes these directions, so the camera's translation is left out and they can be
    // added to any projected centre.
    const glm::vec4 up = _view.ViewProjection * glm::vec4(_view.Up, 0);
    // Half a pixel in clip units per unit of w: a particle smaller than that at its depth shows nothing.
    const float halfPixel = 1.0f / _view.Viewport.y;
    // The screen's height spans 2 clip units at w = 1, so half a pixel of 1000 is 0.001. At w = 10
    // a particle whose projected half height is under 0.01 is skipped.
    for (const Particle& p : effect.Particles()) {
        const float h = p.Size * 0.5f;
        const glm::vec4 centre = _view.ToClip(p.Position), r = right * h, u = up * h;
        // Behind the camera, off the screen or below a pixel: not drawn.
        const float reach = std::abs(u.y) + std::abs(r.x);
        // Comparing with w instead of dividing by it spares the division, and testing w first
        // rejects centres behind the eye, where the other comparisons would mean nothing.
        if (centre.w <= 0 || std::abs(centre.x) > centre.w + reach || std::abs(centre.y) > centre.w + reach ||
            std::abs(u.y) < halfPixel * centre.w)
            continue;
        // A lifetime of 0 counts as fully aged, which makes the particle invisible and avoids a
        // division by zero.
        const float life = p.Lifetime > 0 ? std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f) : 1;
        glm::vec4 colour = p.StartColour * tint;
        // The fade starts slowly and ends fast: at half its life a particle keeps 75% of its
        // alpha, at 90% just 19%.
        colour.w *= 1 - life * life;
        const glm::vec4 clip[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
        _quads.Add(clip, WhiteUv, WhiteUv, colour, {1, 1}, {QuadShape::Disc, 0, 1});
    }
}

void SceneRenderer::Collect(Engine& engine) {
    for (auto& lists : _lists) lists.Clear();
    for (auto& [key, custom] : _custom) custom.Lists.Clear();
    _blobs.clear();
    _lines.clear();
    _sprites.clear();
    _effects.clear();
    _interface->Begin();
    _poses.Begin(engine.System<PoseSystem>().Poses());
    if (!_plainBackground) AddGround();
    ReadScene(engine);

    // Quads in drawing order: blobs, world quads, world canvases, screen canvases (and the
    // particles drawn over them).
    _quads.Clear();
    AddBlobQuads();
    _blobRange = Mark(0);
    int first = _quads.QuadCount();
    AddWorldQuads();
    _worldRange = Mark(first);
    first = _quads.QuadCount();
    _interface->AddWorldCanvases(_quads, _font, _view);
    _worldUiRange = Mark(first);
    first = _quads.QuadCount();
    _interface->AddScreenCanvases(_quads, _font, _view);
    for (const ParticleEffect* effect : _effects)
        if (effect->OverInterface) AddParticles(*effect);
    _screenUiRange = Mark(first);
}

// The backdrop ground under everything the scene has, centred below the camera.
void SceneRenderer::AddGround() {
    // The slab follows the camera in whole tiles, so the tiling does not slide with it: with a
    // tile of 4, an eye at x = 13 gives 3.25, rounded to 3, and a centre at 12. Its middle sits
    // 0.05 below GroundLevel and it is 0.1 thick, which puts the top on that level.
    MeshInstance ground;
    ground.Model = glm::translate(glm::mat4(1),
                                  glm::vec3(std::round(_view.Eye.x / look::GroundTile) * look::GroundTile,
                                            look::GroundLevel - 0.05f,
                                            std::round(_view.Eye.z / look::GroundTile) * look::GroundTile)) *
                   glm::scale(glm::mat4(1), glm::vec3(look::GroundExtent, 0.1f, look::GroundExtent));
    ground.Colour = look::Ground;
    ground.Params = {look::GroundTile, 0, 0, 0};
    // Goes straight to Others, past AddMesh: the ground casts no blob and leaves the stencil at 0,
    // so blobs can darken it.
    _lists[SlotBox].Others.push_back(ground);
}

// What is drawn comes from the engine's lists of enabled renderers, effects and canvases; the
// rest of the scene (colliders, the game's components) is never visited. Meshes go straight
// into their lists; lines, sprites and particle effects wait for the quads.
void SceneRenderer::ReadScene(Engine& engine) {
    _objectCount = static_cast<int>(engine.Scene().Objects().size());
    const DrawList& drawn = engine.System<DrawList>();
    for (const MeshRenderer* mesh : drawn.Meshes())
        if (mesh->IsDrawn()) AddMesh(*mesh);
    for (const LineRenderer* line : drawn.Lines())
        if (line->IsDrawn()) _lines.push_back(line);
    for (const SpriteRenderer* sprite : drawn.Sprites())
        if (sprite->IsDrawn()) _sprites.push_back(sprite);
    for (const ParticleEffect* effect : drawn.Effects())
        if (effect->ParticleCount() > 0) _effects.push_back(effect);
    for (const Canvas* canvas : engine.System<CanvasList>().Canvases()) _interface->Consider(*canvas);
    const FocusSystem* focus = engine.FindSystem<FocusSystem>();
    _interface->SetFocus(focus && focus->RingShown() ? focus->FocusedWidget() : nullptr,
                         Time::UnscaledNow(engine));
}

void SceneRenderer::AddBlobQuads() {
    for (const Blob& blob : _blobs) {
        // Blobs lie flat at one fixed height, whatever the height of the part above; that height
        // has already gone into the strength.
        const glm::vec3 c(blob.Centre.x, look::BlobHeight, blob.Centre.y);
        const glm::vec3 dx(blob.Radius, 0, 0), dz(0, 0, blob.Radius);
        const glm::vec4 clip[4] = {_view.ToClip(c - dx - dz), _view.ToClip(c + dx - dz),
                                   _view.ToClip(c + dx + dz), _view.ToClip(c - dx + dz)};
        // Strength travels as alpha. The colour is never written, as DrawShadowBlobs masks it out.
        _quads.Add(clip, WhiteUv, WhiteUv, {0, 0, 0, blob.Strength}, {1, 1}, {QuadShape::SoftDisc, 0, 1});
    }
}

// Ribbons, then sprites and particles.
void SceneRenderer::AddWorldQuads() {
    for (const LineRenderer* line : _lines) AddLine(*line);
    // Sprites and particles blend: higher sorting orders on top, and within one order the far
    // ones first.
    std::sort(_sprites.begin(), _sprites.end(), [&](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
        return glm::dot(a->Object().Position() - _view.Eye, _view.Forward) >
               glm::dot(b->Object().Position() - _view.Eye, _view.Forward);
    });
    for (const SpriteRenderer* sprite : _sprites) AddSprite(*sprite);
    for (const ParticleEffect* effect : _effects)
        if (!effect->OverInterface) AddParticles(*effect);
}

std::vector<TextLayout> SceneRenderer::LayoutToFit(const std::vector<std::string>& lines, float pixelSize,
                                                   float maxWidth) {
    TextSettings settings;
    settings.PixelSize = pixelSize;
    auto layoutAll = [&] {
        std::vector<TextLayout> layouts;
        for (const std::string& line : lines) layouts.push_back(_font.Layout(line, settings));
        return layouts;
    };
    std::vector<TextLayout> layouts = layoutAll();
    float width = 0;
    for (const TextLayout& layout : layouts) width = std::max(width, layout.Size.x);
    // A narrow window shrinks the text until its widest line fits.
    if (width > maxWidth && maxWidth > 0) {
        settings.PixelSize = std::max(8.0f, pixelSize * maxWidth / width);
        layouts = layoutAll();
    }
    return layouts;
}

// Adds the dark backing first and the glyphs after it, so they blend on top. Screen y grows
// upwards, hence the lines step down by subtraction.
void SceneRenderer::AddTextPanel(const std::vector<TextLayout>& layouts, glm::vec2 topLeft, glm::vec4 text) {
    float width = 0;
    for (const TextLayout& layout : layouts) width = std::max(width, layout.Size.x);
    float top = topLeft.y;
    // The first line's height serves for all: two lines of 18 from a top of 700 give a panel from
    // 658 to 704, padding included.
    const float height = layouts.empty() ? 0 : layouts.size() * layouts.front().LineHeight;
    _quads.AddScreenRect({topLeft.x - 6, top - height - 6}, {topLeft.x + 6 + width, top + 4}, _view.Viewport,
                         WhiteUv, WhiteUv, {0.05f, 0.07f, 0.12f, 0.72f}, {QuadShape::RoundedRect, 6, 1});
    for (const TextLayout& layout : layouts) {
        const float left = topLeft.x;
        // Glyph boxes measure y downwards from the line's top, so Max.y becomes the lower edge on
        // the screen, and the v coordinates are swapped to keep the letters upright.
        for (const PlacedGlyph& g : layout.Glyphs)
            _quads.AddScreenRect({left + g.Min.x, top - g.Max.y}, {left + g.Max.x, top - g.Min.y},
                                 _view.Viewport, {g.Uv0.x, g.Uv1.y}, {g.Uv1.x, g.Uv0.y}, text, {});
        top -= layout.LineHeight;
    }
}

void SceneRenderer::AddOverlay(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Under the game's top bar (160 units of a screen canvas whose shorter side is 1080), so the
    // figures never cover the level label or the money.
    const float shorter = static_cast<float>(std::min(_view.Viewport.x, _view.Viewport.y));
    const float bar = 170 * shorter / 1080;
    AddTextPanel(LayoutToFit(lines, 15, _view.Viewport.x - 24), {10, _view.Viewport.y - 8 - bar},
                 {0.85f, 1.0f, 0.75f, 1});
}

void SceneRenderer::AddNotice(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // The width limit leaves 20 pixels on each side of the text, of which the panel's padding
    // takes 6.
    const std::vector<TextLayout> layouts = LayoutToFit(lines, 15, _view.Viewport.x - 40);
    float width = 0;
    for (const TextLayout& layout : layouts) width = std::max(width, layout.Size.x);
    // Centred across the screen, a quarter of the way down, clear of the top bar.
    AddTextPanel(layouts, {(_view.Viewport.x - width) / 2, _view.Viewport.y * 0.75f}, {1, 1, 1, 1});
}

// Leaves the mesh program bound, and DrawMeshes relies on that when it sets uOpaquePass. Both mesh
// passes call this, because the blobs may bind other programs between them.
void SceneRenderer::SetMeshUniforms() {
    _meshProgram.Use();
    glUniformMatrix4fv(_meshProgram.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(_view.ViewProjection));
    glUniform3fv(_meshProgram.Uniform("uEye"), 1, glm::value_ptr(_view.Eye));
    const glm::vec3 light = glm::normalize(look::LightDirection);
    glUniform3fv(_meshProgram.Uniform("uLightDirection"), 1, glm::value_ptr(light));
    glUniform3fv(_meshProgram.Uniform("uLightColour"), 1, glm::value_ptr(look::LightColour));
    glUniform3fv(_meshProgram.Uniform("uSkyAmbient"), 1, glm::value_ptr(look::SkyAmbient));
    glUniform3fv(_meshProgram.Uniform("uGroundAmbient"), 1, glm::value_ptr(look::GroundAmbient));
    glUniform3fv(_meshProgram.Uniform("uFogColour"), 1, glm::value_ptr(look::Fog));
    glUniform2f(_meshProgram.Uniform("uFogRange"), look::FogStart, look::FogEnd);
}

void SceneRenderer::DrawMeshes(bool transparent, DrawCounter& counter) {
    auto each = [&](auto&& draw) {
        // The primitives are closed, so their back faces never show. The view is left-handed,
        // which turns their outside winding clockwise on the screen. Custom meshes may come
        // open or wound either way and are drawn from both sides.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        for (int i = 0; i < SlotCount; ++i) draw(_meshes[i], _lists[i]);
        // Culling stays off after the last mesh, which the quads and the full-screen passes need:
        // they may be wound either way.
        glDisable(GL_CULL_FACE);
        for (auto& [key, custom] : _custom)
            if (custom.Gpu) draw(*custom.Gpu, custom.Lists);
    };
    if (!transparent) {
        glUniform1f(_meshProgram.Uniform("uOpaquePass"), 1);
        // DrawOpaqueMeshes has set the stencil to take the reference value wherever a fragment
        // passes the depth test, so each pixel ends with 0 or 1 according to its nearest opaque
        // surface.
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        each([&](GpuMesh& mesh, MeshLists& lists) { mesh.DrawInstances(lists.Others, counter); });
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        each([&](GpuMesh& mesh, MeshLists& lists) { mesh.DrawInstances(lists.Casters, counter); });
        return;
    }
    glUniform1f(_meshProgram.Uniform("uOpaquePass"), 0);
    each([&](GpuMesh& mesh, MeshLists& lists) {
        // Far instances come first within one mesh's list. The lists themselves are drawn in slot
        // order and then custom meshes, since an instanced draw covers a single mesh.
        std::sort(lists.Transparent.begin(), lists.Transparent.end(),
                  [&](const MeshInstance& a, const MeshInstance& b) {
                      return glm::dot(glm::vec3(a.Model[3]) - _view.Eye, _view.Forward) >
                             glm::dot(glm::vec3(b.Model[3]) - _view.Eye, _view.Forward);
                  });
        mesh.DrawInstances(lists.Transparent, counter);
    });
}

void SceneRenderer::Draw(Engine& engine, glm::ivec2 viewport, const std::vector<std::string>& overlay,
                         DrawCounter& counter) {
    Prepare(engine, viewport, overlay);
    Upload(counter);
    ClearTarget(viewport);
    if (!_plainBackground) DrawSky(counter);
    DrawOpaqueMeshes(counter);
    DrawShadowBlobs(counter);
    DrawTransparentMeshes(counter);
    DrawWorldQuads(counter);
    DrawInterface(counter);
    FinishTarget();
}

// Reads the scene and builds the batches; no GL call.
void SceneRenderer::Prepare(Engine& engine, glm::ivec2 viewport, const std::vector<std::string>& overlay) {
    ++_frame;
    const double prepareStart = ThreadCpuSeconds();
    _font.BeginFrame();
    _view = ViewState::From(Camera::Main(engine), glm::vec2(viewport));
    Collect(engine);
    const int overlayFirst = _quads.QuadCount();
    AddOverlay(overlay);
    AddNotice(_notice);
    _overlayRange = Mark(overlayFirst);
    _prepareMs = (ThreadCpuSeconds() - prepareStart) * 1000;
}

void SceneRenderer::Upload(DrawCounter& counter) {
    _quads.Upload(counter);
    if (_font.TakeChanged()) {
        GlTime time(counter);
        glBindTexture(GL_TEXTURE_2D, _atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::AtlasSize, FontAtlas::AtlasSize, GL_RED,
                        GL_UNSIGNED_BYTE, _font.Pixels().data());
    }
    // Pictures new to the renderer become textures once; those nobody drew for a while go.
    for (const PictureRun& run : _quads.Runs())
        if (run.Picture) {
            GlTime time(counter);
            _pictures.TextureFor(run.Picture, _frame);
        }
    _pictures.ReleaseUnused(_frame);
    // Custom meshes nobody drew for a while are let go.
    for (auto it = _custom.begin(); it != _custom.end();)
        it = _frame - it->second.LastUsed > 600 ? _custom.erase(it) : std::next(it);
}

void SceneRenderer::ClearTarget(glm::ivec2 viewport) {
    glViewport(0, 0, viewport.x, viewport.y);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const glm::vec3 background = _plainBackground.value_or(glm::vec3(_view.Background));
    glClearColor(background.x, background.y, background.z, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Behind everything: drawn at the far plane without writing the depth.
void SceneRenderer::DrawSky(DrawCounter& counter) {
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1, the same as the sky's, so GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    _skyProgram.Use();
    // Lets the shader turn a screen position back into a direction in the world.
    const glm::mat4 inverse = glm::inverse(_view.ViewProjection);
    glUniformMatrix4fv(_skyProgram.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(_skyProgram.Uniform("uSkyTop"), 1, glm::value_ptr(look::SkyTop));
    glUniform3fv(_skyProgram.Uniform("uSkyHorizon"), 1, glm::value_ptr(look::SkyHorizon));
    glUniform3fv(_skyProgram.Uniform("uSkyBelow"), 1, glm::value_ptr(look::SkyBelow));
    glBindVertexArray(_emptyVao);
    {
        GlTime time(counter);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    ++counter.DrawCalls;
}

// Standing parts mark the stencil, so that the shadow blobs leave them alone.
void SceneRenderer::DrawOpaqueMeshes(DrawCounter& counter) {
    // Set here too, not only by the sky: a plain background draws no sky.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    SetMeshUniforms();
    DrawMeshes(false, counter);
}

// The blobs' coverage gathers in the alpha channel (the largest wins, so overlapping parts of one
// robot do not darken twice), away from the parts that cast them; then one full-screen pass
// darkens the colour by it.
void SceneRenderer::DrawShadowBlobs(DrawCounter& counter) {
    // Bound outside the condition below because the world quads and the interface sample the same
    // texture and do not bind it themselves.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glDepthMask(GL_FALSE);
    // Depth plays no part here: the stencil alone decides which pixels a blob may touch.
    glDisable(GL_DEPTH_TEST);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (_blobRange.Count > 0) {
        glEnable(GL_BLEND);
        // GL_MAX ignores the blend factors: coverages of 0.3 and 0.5 on one pixel leave 0.5, not a
        // sum.
        glBlendEquation(GL_MAX);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        _quadProgram.Use();
        glUniform1i(_quadProgram.Uniform("uAtlas"), 0);
        _quads.Draw(_blobRange.First, _blobRange.Count, counter);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendEquation(GL_FUNC_ADD);
        // Multiplies the colour already there by one minus the coverage: 0.4 leaves 60% of the
        // brightness.
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
        _shadowProgram.Use();
        glBindVertexArray(_emptyVao);
        GlTime time(counter);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++counter.DrawCalls;
    }
    glDisable(GL_STENCIL_TEST);
}

// Blended and tested against the depth, far ones first.
void SceneRenderer::DrawTransparentMeshes(DrawCounter& counter) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes remain off from the blobs, so transparent parts are hidden by opaque ones but
    // do not hide what is drawn after them.
    glEnable(GL_DEPTH_TEST);
    SetMeshUniforms();
    DrawMeshes(true, counter);
}

// Ribbons, sprites and particles in one draw, blended and depth-tested like the transparent meshes.
void SceneRenderer::DrawWorldQuads(DrawCounter& counter) {
    _quadProgram.Use();
    glUniform1i(_quadProgram.Uniform("uAtlas"), 0);
    _quads.Draw(_worldRange.First, _worldRange.Count, counter, BindTexture());
}

QuadBatch::BindPicture SceneRenderer::BindTexture() {
    return [this](const PictureRef& picture) {
        const GLuint texture = picture ? _pictures.TextureFor(picture, _frame) : 0;
        glBindTexture(GL_TEXTURE_2D, texture ? texture : _atlasTexture);
    };
}

// Over the scene in one draw, as the batch holds them in order: world canvases, screen canvases,
// the overlay.
void SceneRenderer::DrawInterface(DrawCounter& counter) {
    glDisable(GL_DEPTH_TEST);
    const int uiFirst = _worldUiRange.First;
    _quads.Draw(uiFirst, _worldUiRange.Count + _screenUiRange.Count + _overlayRange.Count, counter,
                BindTexture());
}

// An opaque window: alpha held shadow coverage until now.
void SceneRenderer::FinishTarget() {
    // With colour masked out, the clear sets alpha to 1 and keeps the picture. The mask is
    // reopened so that later clears and draws reach all channels.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace boltsquad
