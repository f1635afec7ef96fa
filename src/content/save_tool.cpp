#include "content/save_tool.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "content/squad_content.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/file_write.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "progress/main_model_file.h"
#include "progress/main_model_json.h"

namespace boltsquad {

namespace fs = std::filesystem;

namespace {
// The record a save file holds, unchanged; throws saying why it cannot be read. A file named on
// the command line may be a link; the data folder's is not followed.
MainModel ReadSave(const fs::path& path, Links links = Links::Refuse) {
    return DecodeMainModel(ReadWholeFile(path, 16u << 20, links));
}

// A tool that writes the save holds the data folder's lock while it does, so a game on the
// folder cannot write its own record over the tool's; while a game holds it, the tool refuses.
bool LockForWriting(const fs::path& folder, DataFolderLock& lock, std::ostream& err) {
    if (lock.Acquire(folder)) return true;
    if (!lock.Problem().empty()) err << lock.Problem() << "; the save is unchanged\n";
    else
        err << "another game is using the data folder " << folder.string()
            << "; close it first (the save is unchanged)\n";
    return false;
}
}  // namespace

int SaveShow(const fs::path& folder, const std::optional<fs::path>& file, std::ostream& out,
             std::ostream& err) {
    fs::path path = file ? *file : Data<MainModel>::FilePath(folder);
    try {
        out << DumpJson(MainModelToJson(ReadSave(path, file ? Links::Follow : Links::Refuse)), 2) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "cannot read " << path.string() << ": " << e.what() << "\n";
        return 1;
    }
}

int SaveExport(const fs::path& folder, const fs::path& json, std::ostream& out, std::ostream& err) {
    fs::path path = Data<MainModel>::FilePath(folder);
    std::string text;
    try {
        text = DumpJson(MainModelToJson(ReadSave(path)), 2) + "\n";
    } catch (const std::exception& e) {
        err << "cannot read " << path.string() << ": " << e.what() << "\n";
        return 1;
    }
    try {
        WriteFileAtomically(json, text);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    out << "exported " << path.string() << " to " << json.string() << "\n";
    return 0;
}

namespace {
bool SameRecord(const MainModel& a, const MainModel& b) {
    if (a.FirstStart != b.FirstStart || a.MoneyCount != b.MoneyCount ||
        a.MoneyCountChanged != b.MoneyCountChanged || a.Level != b.Level ||
        a.BotModels.Count() != b.BotModels.Count())
        return false;
    for (std::size_t n = 0; n < a.BotModels.Count(); ++n) {
        const auto& x = a.BotModels.At(n);
        const auto& y = b.BotModels.At(n);
        if (x.Key != y.Key || !x.Value || !y.Value || x.Value->ID != y.Value->ID ||
            x.Value->BotRang != y.Value->BotRang || x.Value->WeaponID != y.Value->WeaponID ||
            !(x.Value->Place == y.Value->Place) || x.Value->Level != y.Value->Level)
            return false;
    }
    return true;
}

bool InsideTheGrid(PlaceID p) {
    return p.i >= 0 && p.j >= 0 && p.k >= 0 && p.i < GridCounts.x && p.j < GridCounts.y && p.k < GridCounts.z;
}

// What the game does with a squad it loads but has to arrange itself, in the roster's words.
std::vector<std::string> SquadWarnings(const MainModel& model) {
    std::vector<std::string> warnings;
    std::map<std::tuple<int, int, int>, std::size_t> cells;
    bool leader = false;
    for (std::size_t n = 0; n < model.BotModels.Count(); ++n) {
        const auto& bot = model.BotModels.At(n).Value;
        leader = leader || bot->IsLeader();
        const std::string cell = "fighters[" + std::to_string(n) + "].cell " + PlaceText(bot->Place);
        if (!InsideTheGrid(bot->Place)) {
            warnings.push_back(cell + " is outside the grid; the game moves the fighter to a free cell");
        } else if (auto [at, added] = cells.emplace(std::tuple(bot->Place.i, bot->Place.j, bot->Place.k), n);
                   !added) {
            warnings.push_back(cell + " repeats the cell of fighters[" + std::to_string(at->second) +
                               "]; the game moves the fighter to a free cell");
        }
    }
    if (model.BotModels.Count() > static_cast<std::size_t>(GridCellCount))
        warnings.push_back("fighters: " + std::to_string(model.BotModels.Count()) +
                           " fighters, but the grid holds " + std::to_string(GridCellCount) +
                           "; the game keeps the rest in the save without placing them");
    if (!leader && !model.BotModels.Empty())
        warnings.push_back(
            "fighters: no fighter is the leader (master); the game plays the squad without one");
    return warnings;
}
}  // namespace

int SaveImport(const fs::path& folder, const fs::path& json, std::ostream& out, std::ostream& err) {
    MainModel model;
    try {
        const auto parsed = ParseJsonText<nlohmann::ordered_json>(
            ReadWholeFile(json, MaxImportBytes, Links::Follow), MaxImportNesting);
        // Refused before anything is built: no save the game reads holds more.
        if (auto fighters = parsed.find("fighters"); parsed.is_object() && fighters != parsed.end() &&
                                                     fighters->is_array() &&
                                                     fighters->size() > MaxFightersInAFile) {
            err << json.string() << ": fighters: " << fighters->size() << " fighters; a save holds at most "
                << MaxFightersInAFile << "\n";
            return 1;
        }
        model = MainModelFromJson(parsed);
    } catch (const nlohmann::json::exception& e) {
        err << json.string() << ": not valid JSON: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << json.string() << ": " << e.what() << "\n";
        return 1;
    }
    // The file is read back as the game will read it before it replaces anything: a writer never
    // leaves a file that the game refuses.
    const std::string bytes = EncodeMainModel(model);
    MainModel readBack;
    try {
        readBack = DecodeMainModel(bytes);
    } catch (const std::exception& e) {
        err << json.string() << ": the game could not read this record back (" << e.what()
            << "); the save is unchanged\n";
        return 1;
    }
    if (!SameRecord(model, readBack)) {
        err << json.string() << ": the record does not read back as written; the save is unchanged\n";
        return 1;
    }
    // The game's own warnings about what it will bring into range when it loads the record.
    std::vector<std::string> warnings;
    {
        LogCapture quiet;
        warnings = SanitiseLoaded(readBack);
    }
    for (std::string& w : SquadWarnings(model)) warnings.push_back(std::move(w));
    DataFolderLock lock;
    if (!LockForWriting(folder, lock, err)) return 1;
    // A large squad's warnings are counted past the first few, as the game's log does.
    constexpr std::size_t Shown = 20;
    for (std::size_t n = 0; n < std::min(warnings.size(), Shown); ++n)
        err << "warning: " << warnings[n] << "\n";
    if (warnings.size() > Shown)
        err << "warning: ... and " << warnings.size() - Shown << " more like these\n";
    try {
        Data<MainModel>::SaveBytes(folder, bytes);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    out << "imported " << json.string() << " into " << Data<MainModel>::FilePath(folder).string() << "\n";
    return 0;
}

int SaveReset(const fs::path& folder, std::ostream& out, std::ostream& err) {
    DataFolderLock lock;
    if (!LockForWriting(folder, lock, err)) return 1;
    try {
        Data<MainModel>::ResetData(folder, MainModel());
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    out << "Clearing data complete\n";
    return 0;
}

}  // namespace boltsquad
