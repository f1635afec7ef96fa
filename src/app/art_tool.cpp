/*
 * Draws the pieces of the art catalogue one after another off screen and writes each as a picture
 * file. The renderer is opened once and shared, while each piece gets an engine of its own. A
 * picture that fails is counted and the rest are still made, so one run reports every failure and
 * the count decides the exit status.
 */
#include "app/art_tool.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "content/art_catalogue.h"
#include "content/content.h"
#include "engine/core/engine.h"

#ifdef BOLTSQUAD_HAVE_BACKEND
#include "backend/offscreen_render.h"
#include "backend/screenshot.h"
#endif

namespace boltsquad {

int RunArt(const ArtOptions& options, std::ostream& out, std::ostream& err) {
#ifdef BOLTSQUAD_HAVE_BACKEND
    OffscreenRenderer renderer;
    if (!renderer.Open()) {
        err << "boltsquad art: no window can be opened here (run it under xvfb-run)\n";
        return 1;
    }
    RegisterContent();
    int failed = 0, written = 0;
    for (const ArtPiece& piece : ArtCatalogue()) {
        // Words are matched anywhere in the piece's path, and one match is enough.
        const bool wanted =
            options.Only.empty() ||
            std::any_of(options.Only.begin(), options.Only.end(),
                        [&](const std::string& word) { return piece.File.find(word) != std::string::npos; });
        if (!wanted) continue;
        // A fresh engine per picture: each model stands alone in its scene.
        Engine engine;
        // The scene is staged at the enlarged size, while Render takes the final size and the
        // factor: a 100x50 piece at 4 is staged for 400x200.
        StageArt(engine, piece, piece.Size * options.Supersample);
        std::optional<RenderedPicture> picture =
            renderer.Render(engine, piece.Size, piece.Clear, options.Supersample);
        const std::filesystem::path file = options.Root / piece.File;
        if (!picture || !WritePictureFile(file, picture->Width, picture->Height, picture->Rgba)) {
            err << "boltsquad art: " << file.string() << " not made\n";
            ++failed;
            continue;
        }
        out << file.string() << " (" << picture->Width << "x" << picture->Height << ")\n";
        ++written;
    }
    out << "boltsquad art: " << written << " pictures written" << (failed ? ", " : "")
        << (failed ? std::to_string(failed) + " failed" : "") << "\n";
    return failed ? 1 : 0;
#else
    (void)options;
    (void)out;
    err << "boltsquad art: this build has no window to draw pictures with\n";
    return 1;
#endif
}

}  // namespace boltsquad
