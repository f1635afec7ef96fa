#pragma once
// Screenshots: the framebuffer read back and written as a PNG; and pictures written as PNG files.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <vector>

namespace boltsquad {

// Writes `rgba` (rows from the bottom up, as GL reads them) as an opaque PNG, creating the folder.
// Logs the reason and answers false when the file cannot be written or the size does not match.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

// Writes `rgba` (rows from the top, alpha kept) as a PNG, creating the folder; false, logged,
// when it cannot.
bool WritePictureFile(const std::filesystem::path& file, int width, int height,
                      const std::vector<std::uint8_t>& rgba);

// Reads the current framebuffer (needs a GL context) and writes it with WritePng.
bool CaptureFramebuffer(const std::filesystem::path& file, int width, int height);

// "screenshot-YYYYMMDD-HHMMSS.png" in `folder` for the local time `when`; a number is added
// when the name is taken already.
std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, std::time_t when);

}  // namespace boltsquad
