/*
 * Draws a scene into a framebuffer, reads the pixels back and turns them into a picture with
 * straight alpha. Open has to succeed before Render gives a picture, since it makes the GL context
 * that the framebuffers live in. Render sizes the framebuffers, has a SceneRenderer draw into the
 * multisampled one and takes the pixels through Context::Read as floats. These stay premultiplied
 * while they are shrunk and are divided by their alpha at the very end. The framebuffers are kept
 * between calls and remade when the drawn size changes.
 */
#include "backend/offscreen_render.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "backend/scene_renderer.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace boltsquad {

// A framebuffer of colour and depth with four samples, and a plain one that the samples are
// resolved into for reading.
struct OffscreenRenderer::Context {
    SDL_Window* Window = nullptr;
    SDL_GLContext Gl = nullptr;
    bool SdlStarted = false;
    GLuint Multisampled = 0, Resolved = 0;
    GLuint Colour = 0, DepthStencil = 0, ResolvedColour = 0;
    // Side in pixels of the current framebuffers, or 0 when there are none or they came out
    // incomplete.
    int Size = 0;

    // The order matters: the GL objects need the context, the context needs its window and the
    // window needs SDL. Steps that Open did not reach are skipped, so a half-opened context can be
    // taken down too.
    ~Context() {
        Release();
        if (Gl) SDL_GL_DeleteContext(Gl);
        if (Window) SDL_DestroyWindow(Window);
        if (SdlStarted) SDL_Quit();
    }
    void Release() {
        // GL may not be called without a context. The delete calls ignore names that are still 0,
        // so this also works before the first Resize.
        if (!Gl) return;
        glDeleteFramebuffers(1, &Multisampled);
        glDeleteFramebuffers(1, &Resolved);
        glDeleteRenderbuffers(1, &Colour);
        glDeleteRenderbuffers(1, &DepthStencil);
        glDeleteRenderbuffers(1, &ResolvedColour);
        Multisampled = Resolved = Colour = DepthStencil = ResolvedColour = 0;
        Size = 0;
    }
    bool Resize(int size) {
        if (size == Size) return true;
        Release();
        glGenFramebuffers(1, &Multisampled);
        glGenFramebuffers(1, &Resolved);
        glGenRenderbuffers(1, &Colour);
        glGenRenderbuffers(1, &DepthStencil);
        glGenRenderbuffers(1, &ResolvedColour);
        glBindRenderbuffer(GL_RENDERBUFFER, Colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, size, size);
        glBindRenderbuffer(GL_RENDERBUFFER, DepthStencil);
        // The sample count has to match the colour buffer's, or the framebuffer would be
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, size, size);
        glBindFramebuffer(GL_FRAMEBUFFER, Multisampled);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, DepthStencil);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindRenderbuffer(GL_RENDERBUFFER, ResolvedColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glBindFramebuffer(GL_FRAMEBUFFER, Resolved);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ResolvedColour);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // A failure leaves 0 here, so asking for the same size again makes a new attempt instead
        // of returning true early.
        Size = complete ? size : 0;
        if (!complete)
            Log::Warning("backend: no framebuffer of " + std::to_string(size) + " pixels to draw into");
        return complete;
    }
    // The multisampled framebuffer resolved and read, rows from the top, as floats of 0..1.
    std::vector<float> Read() const {
        // glReadPixels cannot read multisampled buffers, so the blit first resolves the samples
        // into the plain one. Such a blit cannot scale, hence the equal rectangles.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, Multisampled);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Resolved);
        glBlitFramebuffer(0, 0, Size, Size, 0, 0, Size, Size, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolved);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Size) * Size * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, Size, Size, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<float> out(bytes.size());
        const std::size_t stride = static_cast<std::size_t>(Size) * 4;
        // GL's row 0 is the bottom one, so the rows are flipped: at a size of 64, output row 0
        // comes from row 63.
        for (int y = 0; y < Size; ++y)
            for (std::size_t x = 0; x < stride; ++x)
                out[static_cast<std::size_t>(y) * stride + x] =
                    bytes[static_cast<std::size_t>(Size - 1 - y) * stride + x] / 255.0f;
        return out;
    }
};

// Defined here, where Context is a complete type; the unique_ptr could not delete it from the
// header's forward declaration.
OffscreenRenderer::OffscreenRenderer() = default;
OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::Open() {
    // Held locally until everything has worked: an early return destroys it, which undoes whatever
    // was started and leaves _context as it was.
    auto context = std::make_unique<Context>();
    context->SdlStarted = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!context->SdlStarted) {
        Log::Warning(std::string("backend: no video for the offscreen renderer: ") + SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the context, so they are set beforehand.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    context->Window = SDL_CreateWindow("boltsquad art", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (context->Window) context->Gl = SDL_GL_CreateContext(context->Window);
    if (!context->Gl) {
        Log::Warning(std::string("backend: cannot open an OpenGL 3.3 context: ") + SDL_GetError());
        return false;
    }
    _context = std::move(context);
    return true;
}

// `from` must be a whole multiple of `to`, and `to` above 0, or the target index would run past
// the end of the output. Averaging is right only for premultiplied colour, where a clear pixel
// adds nothing to its block's colour.
std::vector<float> ShrinkPremultiplied(const std::vector<float>& rgba, int from, int to) {
    const int factor = from / to;
    std::vector<float> out(static_cast<std::size_t>(to) * to * 4, 0);
    const float weight = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < from; ++y)
        for (int x = 0; x < from; ++x) {
            const std::size_t source = (static_cast<std::size_t>(y) * from + x) * 4;
            // Shrinking 64 to 16 gives a factor of 4, so the pixel at x 5, y 9 adds a sixteenth of
            // itself to the one at x 1, y 2.
            const std::size_t target = (static_cast<std::size_t>(y / factor) * to + x / factor) * 4;
            for (int c = 0; c < 4; ++c) out[target + c] += rgba[source + c] * weight;
        }
    return out;
}

std::optional<RenderedPicture> OffscreenRenderer::Render(Engine& engine, int size, bool clear,
                                                         int supersample) {
    if (!_context || size <= 0) return std::nullopt;
    // A supersample below 1 counts as 1, and the product is the whole multiple of `size` that
    // ShrinkPremultiplied needs.
    const int drawn = size * std::max(1, supersample);
    if (!_context->Resize(drawn)) return std::nullopt;
    // A renderer of its own for each picture: nothing of one scene's caches reaches the next.
    SceneRenderer renderer;
    if (!renderer.Create(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf")) return std::nullopt;
    DrawCounter counter;
    auto draw = [&](std::optional<glm::vec3> background) {
        renderer.SetPlainBackground(background);
        // Read leaves the default framebuffer bound, so the second draw has to bind this one
        // again.
        glBindFramebuffer(GL_FRAMEBUFFER, _context->Multisampled);
        renderer.Draw(engine, {drawn, drawn}, {}, counter);
        glFinish();
        return _context->Read();
    };
    // Premultiplied colour and coverage at the drawn size: over black a pixel shows its colour
    // times its coverage, and over white that plus the background's share, 1 - coverage.
    std::vector<float> premultiplied;
    if (clear) {
        const std::vector<float> black = draw(glm::vec3(0));
        const std::vector<float> white = draw(glm::vec3(1));
        premultiplied.resize(black.size());
        for (std::size_t i = 0; i < black.size(); i += 4) {
            // What shines through is white minus black, averaged over the channels. A pixel half
            // covered by pure red reads 0.5, 0, 0 over black and 1, 0.5, 0.5 over white: the
            // difference is 0.5, so its alpha is 0.5.
            float through = 0;
            for (int c = 0; c < 3; ++c) through += (white[i + c] - black[i + c]) / 3;
            for (int c = 0; c < 3; ++c) premultiplied[i + c] = black[i + c];
            premultiplied[i + 3] = std::clamp(1 - through, 0.0f, 1.0f);
        }
    } else {
        premultiplied = draw(std::nullopt);
        // With a background the picture is opaque, whatever alpha the drawing left in the
        // framebuffer.
        for (std::size_t i = 3; i < premultiplied.size(); i += 4) premultiplied[i] = 1;
    }
    const std::vector<float> shrunk = ShrinkPremultiplied(premultiplied, drawn, size);
    RenderedPicture picture;
    picture.Width = picture.Height = size;
    picture.Rgba.resize(shrunk.size());
    for (std::size_t i = 0; i < shrunk.size(); i += 4) {
        const float a = shrunk[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Undoes the premultiplication: 0.5 red at alpha 0.5 becomes 1 again. Almost clear
            // pixels become black rather than divide by nearly zero, and the cap catches colour
            // that rounding left slightly above its alpha.
            const float straight = a > 1e-4f ? std::min(1.0f, shrunk[i + c] / a) : 0;
            picture.Rgba[i + c] = static_cast<std::uint8_t>(std::lround(straight * 255));
        }
        picture.Rgba[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
    return picture;
}

}  // namespace boltsquad
