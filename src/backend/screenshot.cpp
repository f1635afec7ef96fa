/*
 * Turns RGBA pixel buffers into PNG files and picks free names for screenshots. CaptureFramebuffer
 * reads the pixels and hands them to WritePng, which flips the rows and makes them opaque;
 * WritePictureFile passes its pixels on untouched. Both end in WriteRows, which checks the size,
 * encodes the whole PNG in memory and only then opens the file. Failures there are logged and come
 * back as false.
 */
#include "backend/screenshot.h"

#include <cstdio>
#include <exception>
#include <string>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "backend/gl_api.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace boltsquad {

namespace {

// Rows from the top, as PNG keeps them. `what` names the file in the log lines.
bool WriteRows(const std::filesystem::path& file, int width, int height,
               const std::vector<std::uint8_t>& rgba, const char* what) {
    // The cast comes first so that the whole product is computed in size_t, not int: 1920 x 1080
    // needs 8294400 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Warning(std::string("backend: ") + what + " " + file.string() + " not written: the image is " +
                     std::to_string(width) + "x" + std::to_string(height) + " with " +
                     std::to_string(rgba.size()) + " bytes");
        return false;
    }
    std::error_code error;
    // The error_code overload does not throw; a folder that could not be made shows up when the
    // file is opened below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::string png;
    // stb takes a plain function pointer, so the lambda captures nothing and reaches the string
    // through `context`. It may be called several times, hence append.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::Warning(std::string("backend: cannot write the ") + what + " " + file.string());
        return false;
    }
    // Never through a link at the name, never into a pipe.
    try {
        SafeFile::Open(file, FileAccess::Create).WriteAll(png);
    } catch (const std::exception& e) {
        Log::Warning(std::string("backend: cannot write the ") + what + " " + file.string() + ": " +
                     e.what());
        return false;
    }
    Log::Info(std::string("backend: ") + what + " written to " + file.string());
    return true;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // The flip below would read outside a buffer of the wrong size. WriteRows repeats this test,
    // logs the reason and returns false.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return WriteRows(file, width, height, rgba, "screenshot");
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 comes from input row 2.
        const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::uint8_t* to = flipped.data() + static_cast<std::size_t>(y) * stride;
        for (std::size_t x = 0; x < stride; x += 4) {
            to[x] = from[x];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + 2];
            // The framebuffer's alpha is not opacity: the mesh shader leaves 0 there in the opaque
            // pass, which would make the picture see-through.
            to[x + 3] = 255;
        }
    }
    return WriteRows(file, width, height, flipped, "screenshot");
}

bool WritePictureFile(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
    return WriteRows(file, width, height, rgba, "picture");
}

bool CaptureFramebuffer(const std::filesystem::path& file, int width, int height) {
    // Returns before a negative size could turn into a huge allocation; WritePng logs the refusal.
    if (width <= 0 || height <= 0) return WritePng(file, width, height, {});
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // Rows are packed without padding, matching the width * 4 stride used later. The setting stays
    // in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return WritePng(file, width, height, pixels);
}

std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path path = folder / (std::string("screenshot-") + stamp + ".png");
    // A name is taken by anything at it, a dangling link too.
    auto taken = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
    };
    // A second shot within the same second gets "-2", the next "-3". Nothing reserves the name, so
    // it counts as taken only once the file exists.
    for (int n = 2; taken(path); ++n)
        path = folder / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace boltsquad
