#pragma once
// Draws one frame of an engine's scene: sky, a tiled backdrop ground, every mesh renderer
// (instanced per mesh kind), soft shadow blobs under standing meshes, line renderers as
// camera-facing ribbons, sprites, particles, world-space and screen-space canvases, and the
// overlay text on top. It only reads the scene.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/font_atlas.h"
#include "backend/gl_program.h"
#include "backend/gpu_mesh.h"
#include "backend/picture_textures.h"
#include "backend/pose_lookup.h"
#include "backend/quad_batch.h"
#include "backend/view_state.h"

namespace boltsquad {

class Engine;
class LineRenderer;
class MeshRenderer;
class ParticleEffect;
class SpriteRenderer;
class InterfaceDrawer;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL 3.3 context. False (logged) when a program does not build.
    bool Create(const std::filesystem::path& fontFile);

    // Draws the engine's scene into the current framebuffer of `viewport` pixels, then the
    // overlay lines (top left, monospaced look) when there are any.
    void Draw(Engine& engine, glm::ivec2 viewport, const std::vector<std::string>& overlay,
              DrawCounter& counter);

    FontAtlas& Font() { return _font; }
    // Draws the scene over a flat colour, without the sky and the backdrop ground (the art tool's
    // renders); none goes back to the sky.
    void SetPlainBackground(std::optional<glm::vec3> colour) { _plainBackground = colour; }
    // A short message drawn centred near the top of every frame until it is cleared (empty).
    void SetNotice(std::vector<std::string> lines) { _notice = std::move(lines); }
    int LastObjectCount() const { return _objectCount; }
    // Pictures made into textures so far: each picture once, however many frames show it.
    int PictureUploads() const { return _pictures.UploadCount(); }
    // CPU milliseconds of the last Draw spent reading the scene and batching, before any GL call.
    double LastPrepareMs() const { return _prepareMs; }

private:
    // Round primitives come in two levels of detail: small parts (eyes, bullets) use the coarse one.
    enum MeshSlot {
        SlotBox,
        SlotSphere,
        SlotCylinder,
        SlotCapsule,
        SlotSmallSphere,
        SlotSmallCylinder,
        SlotSmallCapsule,
        SlotCount
    };
    struct MeshLists {
        std::vector<MeshInstance> Casters;  // mark the stencil so that blobs skip them
        std::vector<MeshInstance> Others;
        std::vector<MeshInstance> Transparent;
        void Clear() {
            Casters.clear();
            Others.clear();
            Transparent.clear();
        }
    };
    // Custom meshes are kept by the address of their data; the sizes tell a new mesh that took
    // the address of a freed one.
    struct CustomMesh {
        std::unique_ptr<GpuMesh> Gpu;
        MeshLists Lists;
        std::int64_t LastUsed = 0;
        int Vertices = 0;
        int Triangles = 0;
    };
    struct Range {
        int First = 0;
        int Count = 0;
    };

    // ---- Reading the scene into batches (no GL calls)
    void Prepare(Engine& engine, glm::ivec2 viewport, const std::vector<std::string>& overlay);
    void Collect(Engine& engine);
    void AddGround();
    void ReadScene(Engine& engine);
    void AddMesh(const MeshRenderer& renderer);
    void AddBlob(glm::vec3 centre, float radius, float strength);
    void AddBlobQuads();
    void AddWorldQuads();
    void AddLine(const LineRenderer& line);
    void AddSprite(const SpriteRenderer& sprite);
    void AddParticles(const ParticleEffect& effect);
    void AddOverlay(const std::vector<std::string>& lines);
    void AddNotice(const std::vector<std::string>& lines);
    // The lines laid out at `pixelSize`, smaller when the widest would pass `maxWidth`.
    std::vector<TextLayout> LayoutToFit(const std::vector<std::string>& lines, float pixelSize,
                                        float maxWidth);
    // The lines on a dark rounded panel, the first line's top left at `topLeft` (pixels).
    void AddTextPanel(const std::vector<TextLayout>& layouts, glm::vec2 topLeft, glm::vec4 text);

    // ---- The passes, in drawing order; each sets the GL state it needs over the last one's
    void Upload(DrawCounter& counter);
    void ClearTarget(glm::ivec2 viewport);
    void DrawSky(DrawCounter& counter);
    void DrawOpaqueMeshes(DrawCounter& counter);
    void DrawShadowBlobs(DrawCounter& counter);
    void DrawTransparentMeshes(DrawCounter& counter);
    void DrawWorldQuads(DrawCounter& counter);
    void DrawInterface(DrawCounter& counter);
    void FinishTarget();
    void DrawMeshes(bool transparent, DrawCounter& counter);
    void SetMeshUniforms();
    Range Mark(int first) const { return {first, _quads.QuadCount() - first}; }
    // Binds the atlas, or a picture's texture, for a run of quads.
    QuadBatch::BindPicture BindTexture();

    GlProgram _meshProgram;
    GlProgram _quadProgram;
    GlProgram _skyProgram;
    GlProgram _shadowProgram;
    GpuMesh _meshes[SlotCount];
    MeshLists _lists[SlotCount];
    std::unordered_map<const void*, CustomMesh> _custom;
    QuadBatch _quads;
    PictureTextures _pictures;
    FontAtlas _font;
    std::unique_ptr<InterfaceDrawer> _interface;
    GLuint _atlasTexture = 0;
    GLuint _emptyVao = 0;
    ViewState _view;
    PoseLookup _poses;
    struct Blob {
        glm::vec2 Centre{0};  // on the ground, x and z
        float Radius = 0;
        float Strength = 0;  // darkness at the centre
    };
    std::vector<Blob> _blobs;
    // What the scene has this frame besides meshes, gathered before their quads are made.
    std::vector<const LineRenderer*> _lines;
    std::vector<const SpriteRenderer*> _sprites;
    std::vector<const ParticleEffect*> _effects;
    Range _blobRange, _worldRange, _worldUiRange, _screenUiRange, _overlayRange;
    std::vector<std::string> _notice;
    std::optional<glm::vec3> _plainBackground;
    std::int64_t _frame = 0;
    int _objectCount = 0;
    double _prepareMs = 0;
};

}  // namespace boltsquad
