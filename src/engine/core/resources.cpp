/*
 * Finds game resources by path: templates built by registered code, and JSON and pictures read
 * from the asset folder. Load looks for a built template, then for the exact path's builder, then
 * for a family's, and keeps what it built in one process-wide store. The file loaders check the
 * path, resolve it against AssetFolder and answer a failure with an empty result and a reason or
 * warning. Pictures are cached by file, while JSON is parsed on each call. Templates and pictures
 * have separate locks.
 */
#include "engine/core/resources.h"

#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace boltsquad {
namespace fs = std::filesystem;

namespace {
// Templates are built on their first load by whichever game asks first and then only read, so
// games on several threads share them; building (which may load other templates) is one at a time.
struct ResourceState {
    // Recursive because a builder runs under this lock and may call Load itself.
    std::recursive_mutex Mutex;
    std::map<std::string, Resources::TemplateBuilder> Builders;
    std::map<std::string, Resources::FamilyBuilder> Families;
    // Handles, not owners: TemplateStore owns the objects, and Load uses an entry only while its
    // handle still resolves.
    std::map<std::string, Handle<SceneObject>> Built;
    fs::path AssetFolder;
};
ResourceState& State() {
    static ResourceState state;
    return state;
}
}  // namespace

ObjectStore& Resources::TemplateStore() {
    static ObjectStore store(nullptr, false);
    return store;
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    std::lock_guard lock(State().Mutex);
    State().Builders[path] = std::move(builder);
    // Only the record goes: the next Load builds afresh, while the old template stays in the
    // store, so pointers already handed out remain good until ClearBuiltTemplates.
    State().Built.erase(path);
}

bool Resources::HasTemplate(const std::string& path) {
    std::lock_guard lock(State().Mutex);
    return State().Builders.count(path) > 0;
}

void Resources::RegisterTemplateFamily(const std::string& prefix, FamilyBuilder builder) {
    std::lock_guard lock(State().Mutex);
    State().Families[prefix] = std::move(builder);
    std::erase_if(State().Built, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

namespace {
// The family whose prefix is the longest one that `path` starts with, or none.
const Resources::FamilyBuilder* FamilyFor(const ResourceState& s, const std::string& path) {
    const Resources::FamilyBuilder* found = nullptr;
    std::size_t longest = 0;
    // With prefixes "UI/" and "UI/Icons/", the path "UI/Icons/Star" goes to the second, 9
    // characters against 3. The !found test lets an empty prefix match as a last resort.
    for (const auto& [prefix, builder] : s.Families)
        if (path.starts_with(prefix) && (!found || prefix.size() > longest)) {
            found = &builder;
            longest = prefix.size();
        }
    return found;
}

// Children go before their parent, as Erase requires; the loop ends because Erase takes each child
// off its parent's list.
void EraseTree(ObjectStore& store, SceneObject& object) {
    while (object.ChildCount() > 0) EraseTree(store, *object.Child(object.ChildCount() - 1));
    store.Erase(object);
}
}  // namespace

SceneObject* Resources::Load(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.Mutex);
    if (auto it = s.Built.find(path); it != s.Built.end() && it->second) return it->second.Get();
    auto builder = s.Builders.find(path);
    const FamilyBuilder* family = builder == s.Builders.end() ? FamilyFor(s, path) : nullptr;
    if (builder == s.Builders.end() && !family) {
        Log::Warning("no resource at \"" + path + "\"");
        return nullptr;
    }
    // The root is named after the last part of the path: "Units/Leader" gives "Leader".
    auto slash = path.find_last_of('/');
    SceneObject& root =
        TemplateStore().Create(slash == std::string::npos ? path : path.substr(slash + 1), nullptr);
    if (family) {
        // A family may decline a path; whatever it built so far is removed and nothing is
        // recorded, so a later Load asks it again.
        if (!(*family)(root, path)) {
            EraseTree(TemplateStore(), root);
            return nullptr;
        }
    } else {
        builder->second(root);
    }
    s.Built[path] = Handle<SceneObject>(&root);
    return &root;
}

// Pointers from earlier Loads die here, so no game may still be using them. Builders stay
// registered, and the next Load builds again.
void Resources::ClearBuiltTemplates() {
    std::lock_guard lock(State().Mutex);
    State().Built.clear();
    TemplateStore().Clear();
}

std::vector<fs::path> Resources::AssetCandidates() {
    std::error_code ec;
    const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc there is nothing to search from, and AssetFolder falls back to
    // "assets" in the working directory.
    if (ec || binary.empty()) return {};
    const fs::path folder = binary.parent_path();
    // A binary in /opt/game/bin gives /opt/game/share/boltsquad/assets.
    std::vector<fs::path> candidates{(folder / ".." / "share" / "boltsquad" / "assets").lexically_normal()};
    // A build tree writes the source tree's asset folder into this file at configure time.
    std::string marker;
    // The marker is optional: if it cannot be read, the text stays empty and adds no candidate.
    try {
        marker = ReadFileSafely(folder / "boltsquad-assets", 4096, Links::Follow);
    } catch (const std::exception&) {
    }
    std::string line = marker.substr(0, marker.find('\n'));
    if (!line.empty()) candidates.emplace_back(line);
    return candidates;
}

// A folder set by code wins over BOLTSQUAD_ASSETS, which wins over the search. The variable is
// read on each call, the search is done once.
fs::path Resources::AssetFolder() {
    auto& s = State();
    if (!s.AssetFolder.empty()) return s.AssetFolder;
    if (const char* env = std::getenv("BOLTSQUAD_ASSETS"); env && *env) return env;
    // Found once: the binary does not move while it runs.
    static const fs::path found = [] {
        const std::vector<fs::path> candidates = AssetCandidates();
        std::error_code ec;
        for (const auto& c : candidates)
            if (fs::is_directory(c, ec)) return c;
        // With no folder on disk the first candidate is still returned, so warnings can name where
        // the assets were expected; HasAssetFolder tells the difference.
        return candidates.empty() ? fs::path("assets") : candidates.front();
    }();
    return found;
}

bool Resources::HasAssetFolder() {
    std::error_code ec;
    return fs::is_directory(AssetFolder(), ec);
}

void Resources::SetAssetFolder(const fs::path& folder) { State().AssetFolder = folder; }

namespace {
// Paths come from code and assets; refuse ones that would leave the asset folder.
bool InsideTheAssets(const std::string& path) {
    // A test on the text alone: any ".." is refused, even within a name such as "a..b".
    return !path.empty() && path.find("..") == std::string::npos && path.front() != '/';
}
}  // namespace

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path, std::string& problem) {
    if (!InsideTheAssets(path)) {
        problem = "refusing the asset path \"" + path + "\"";
        return std::nullopt;
    }
    const fs::path file = AssetFolder() / (path + ".json");
    std::string text;
    try {
        text = ReadFileSafely(file, MaxAssetBytes);
    } catch (const std::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
    try {
        return ParseJsonText(text, MaxAssetNesting);
    } catch (const nlohmann::json::exception& e) {
        problem = std::string("not valid JSON: ") + e.what();
    } catch (const std::exception& e) {
        problem = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    std::string problem;
    if (auto json = LoadJson(path, problem)) return json;
    const fs::path file = AssetFolder() / (path + ".json");
    std::error_code ec;
    // Three cases: a refused path, whose reason already names it, a file that is absent, and one
    // that is there but cannot be used.
    if (!InsideTheAssets(path)) Log::Warning(problem);
    else if (fs::symlink_status(file, ec).type() == fs::file_type::not_found)
        Log::Warning("no resource at \"" + path + "\" (" + file.string() + ")");
    else Log::Warning("the asset \"" + path + "\" (" + file.string() + "): " + problem);
    return std::nullopt;
}

namespace {
// The pictures read so far, by file, with the size and time of the file they were read from.
struct CachedPicture {
    std::uintmax_t Size = 0;
    fs::file_time_type Written;
    PictureRef Picture;
};
struct PictureCache {
    std::mutex Lock;
    std::map<fs::path, CachedPicture> Files;
};
PictureCache& Pictures() {
    static PictureCache cache;
    return cache;
}

}  // namespace

PictureRef Resources::LoadPicture(const std::string& path) {
    if (!InsideTheAssets(path)) {
        Log::Warning("refusing the asset path \"" + path + "\"");
        return nullptr;
    }
    const fs::path file = AssetFolder() / (path + ".png");
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        Log::Warning("no picture at \"" + path + "\" (" + file.string() + ")");
        return nullptr;
    }
    // Size and time are taken before the bytes, so a file whose stamp changes during the read no
    // longer matches its entry and is read again next time.
    const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(file, ec) : 0;
    const fs::file_time_type written = fs::last_write_time(file, ec);
    PictureCache& cache = Pictures();
    {
        // Held for the lookup only, not while reading and decoding. Two threads may therefore
        // decode the same file; the later one replaces the entry and both results stay usable.
        std::lock_guard<std::mutex> lock(cache.Lock);
        if (auto it = cache.Files.find(file);
            it != cache.Files.end() && it->second.Size == size && it->second.Written == written)
            return it->second.Picture;
    }
    std::string bytes;
    try {
        bytes = ReadFileSafely(file, MaxPictureBytes);
    } catch (const std::exception& e) {
        Log::Warning("the picture \"" + path + "\" cannot be read (" + file.string() + "): " + e.what());
        return nullptr;
    }
    std::string problem;
    std::optional<Picture> decoded = DecodePicture(bytes, problem);
    if (!decoded) {
        Log::Warning("the asset \"" + path + "\" is not a picture (" + file.string() + "): " + problem);
        return nullptr;
    }
    decoded->Path = path;
    auto picture = std::make_shared<const Picture>(std::move(*decoded));
    std::lock_guard<std::mutex> lock(cache.Lock);
    cache.Files[file] = {size, written, picture};
    return picture;
}

}  // namespace boltsquad
