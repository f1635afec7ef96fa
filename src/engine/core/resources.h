#pragma once
// Resources: object templates registered in code by path, and JSON and picture assets read from
// the asset folder by path ("LevelConfig" reads assets/LevelConfig.json, "Sprites/Coin" reads
// assets/Sprites/Coin.png). A missing path answers none with a warning that names it.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object_store.h"
#include "engine/core/picture.h"
#include "engine/core/scene_object.h"

namespace boltsquad {

class Resources {
public:
    // Builds the template's tree under `root` (an object of the template store named after the
    // path's last part). Builders run on the first Load of their path.
    using TemplateBuilder = std::function<void(SceneObject& root)>;
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    // A family of templates built from data (an asset per path): a path that starts with
    // `prefix` and has no builder of its own is built by `builder(root, path)`. A builder that
    // answers false refuses the path and must leave `root` empty: Load then answers none and
    // keeps nothing, so a mended asset is read again on the next Load.
    using FamilyBuilder = std::function<bool(SceneObject& root, const std::string& path)>;
    static void RegisterTemplateFamily(const std::string& prefix, FamilyBuilder builder);
    // The template at `path`, or null with a warning naming the path.
    static SceneObject* Load(const std::string& path);
    // Forgets built templates so that the next Load builds them again.
    static void ClearBuiltTemplates();

    // The JSON asset at `path`, or none with a warning naming it. Assets are read as the data
    // folder's files are (SafeFile: no links, no pipes) and refused above these limits.
    static constexpr std::size_t MaxAssetBytes = 1u << 20;
    static constexpr std::size_t MaxAssetNesting = 16;
    // A picture file larger than this is refused before it is read.
    static constexpr std::size_t MaxPictureBytes = 64u << 20;
    static std::optional<nlohmann::json> LoadJson(const std::string& path);
    // As LoadJson, without a warning: `problem` says why there is none ("no such file", "it is a
    // pipe, not a file", "not valid JSON: ...").
    static std::optional<nlohmann::json> LoadJson(const std::string& path, std::string& problem);
    // The PNG file at `path` + ".png", decoded. Pictures are kept for the process (the asset
    // folder is the process's), so every image of it shares one copy; a file changed on disk is
    // read again. Missing, unreadable and damaged files answer none with one warning that names
    // the path and says which; nothing is kept for them, so a mended file is read on the next load.
    static PictureRef LoadPicture(const std::string& path);
    // The folder set by SetAssetFolder, else $BOLTSQUAD_ASSETS, else the first of AssetCandidates()
    // that is a folder, else the first candidate (for messages: a run without assets says where
    // it looked).
    static std::filesystem::path AssetFolder();
    static void SetAssetFolder(const std::filesystem::path& folder);
    // Where a binary looks for its assets, relative to its own location (not the working folder):
    // the installed layout's ../share/boltsquad/assets, then the folder that a build tree names in
    // the file "boltsquad-assets" beside the binary.
    static std::vector<std::filesystem::path> AssetCandidates();
    // Whether AssetFolder() is a folder, so that a run can stop at once with one clear error.
    static bool HasAssetFolder();

    static ObjectStore& TemplateStore();
};

}  // namespace boltsquad
