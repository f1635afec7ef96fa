#include "content/save_tool.h"

#include <exception>
#include <string>
#include <vector>

#include "content/squad_content.h"
#include "core/data_store.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "progress/main_model_file.h"
#include "progress/main_model_json.h"

namespace boltsquad {

namespace fs = std::filesystem;

namespace {
// The record a save file holds, unchanged; throws saying why it cannot be read.
MainModel ReadSave(const fs::path& path) { return DecodeMainModel(ReadWholeFile(path)); }
}  // namespace

int SaveShow(const fs::path& folder, const std::optional<fs::path>& file, std::ostream& out,
             std::ostream& err) {
    fs::path path = file ? *file : Data<MainModel>::FilePath(folder);
    try {
        out << MainModelToJson(ReadSave(path)).dump(2) << "\n";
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
        text = MainModelToJson(ReadSave(path)).dump(2) + "\n";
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
}  // namespace

int SaveImport(const fs::path& folder, const fs::path& json, std::ostream& out, std::ostream& err) {
    MainModel model;
    try {
        auto parsed = nlohmann::ordered_json::parse(ReadWholeFile(json));
        model = MainModelFromJson(parsed);
    } catch (const nlohmann::json::exception& e) {
        err << json.string() << ": not valid JSON: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << json.string() << ": " << e.what() << "\n";
        return 1;
    }
    if (model.BotModels.Count() > static_cast<std::size_t>(GridCellCount)) {
        err << json.string() << ": fighters: " << model.BotModels.Count() << " fighters, but the grid holds "
            << GridCellCount << "\n";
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
    for (std::size_t n = 0; n < model.BotModels.Count(); ++n) {
        const auto& bot = model.BotModels.At(n).Value;
        if (!InsideTheGrid(bot->Place))
            warnings.push_back("fighters[" + std::to_string(n) + "].cell " + PlaceText(bot->Place) +
                               " is outside the grid; the game moves the fighter to a free cell");
    }
    for (const auto& w : warnings) err << "warning: " << w << "\n";
    try {
        WriteFileAtomically(Data<MainModel>::FilePath(folder), bytes);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    out << "imported " << json.string() << " into " << Data<MainModel>::FilePath(folder).string() << "\n";
    return 0;
}

int SaveReset(const fs::path& folder, std::ostream& out, std::ostream& err) {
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
