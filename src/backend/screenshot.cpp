#include "backend/screenshot.h"

#include <cstdio>
#include <string>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "backend/gl_api.h"
#include "engine/core/log.h"

namespace boltsquad {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Warning("backend: screenshot " + file.string() + " not written: the image is " +
                     std::to_string(width) + "x" + std::to_string(height) + " with " +
                     std::to_string(rgba.size()) + " bytes");
        return false;
    }
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::uint8_t* to = flipped.data() + static_cast<std::size_t>(y) * stride;
        for (std::size_t x = 0; x < stride; x += 4) {
            to[x] = from[x];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x + 2];
            to[x + 3] = 255;
        }
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(stride))) {
        Log::Warning("backend: cannot write the screenshot " + file.string());
        return false;
    }
    Log::Info("backend: screenshot written to " + file.string());
    return true;
}

bool CaptureFramebuffer(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return WritePng(file, width, height, {});
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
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
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    return path;
}

}  // namespace boltsquad
