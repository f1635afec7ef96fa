#pragma once
// `boltsquad art`: makes the pictures of the art catalogue (content/art_catalogue.h) with the
// game's renderer in a hidden window, and writes them under a folder (the repository's root).
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace boltsquad {

struct ArtOptions {
    std::filesystem::path Root = ".";
    // Only the pieces whose file contains one of these; all when empty.
    std::vector<std::string> Only;
    int Supersample = 4;
};

// 0 when every picture was written; 1 when a picture failed or no window can be opened.
int RunArt(const ArtOptions& options, std::ostream& out, std::ostream& err);

}  // namespace boltsquad
