/*
 * Shows, exports, imports and resets the player's saved record, one function for each job. Reading
 * decodes the save file directly and turns it into JSON, while import and reset hand a model to
 * Data<MainModel>. Each function catches its own failures, writes the reason on err and answers 1,
 * or 0 when the job is done.
 */
#include "app/save_tool.h"

#include <exception>

#include "core/data_store.h"
#include "engine/core/file_write.h"
#include "progress/main_model_file.h"
#include "progress/main_model_json.h"

namespace boltsquad {

namespace fs = std::filesystem;

namespace {
// The record a save file holds, unchanged; throws saying why it cannot be read.
MainModel ReadSave(const fs::path& path) { return DecodeMainModel(ReadWholeFile(path)); }
}  // namespace

int SaveShow(const std::optional<fs::path>& file, std::ostream& out, std::ostream& err) {
    fs::path path = file ? *file : Data<MainModel>::FilePath();
    try {
        out << MainModelToJson(ReadSave(path)).dump(2) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "cannot read " << path.string() << ": " << e.what() << "\n";
        return 1;
    }
}

int SaveExport(const fs::path& json, std::ostream& out, std::ostream& err) {
    fs::path path = Data<MainModel>::FilePath();
    std::string text;
    try {
        // The whole text is made before the target is touched, so an unreadable save leaves an
        // earlier export as it was.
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

int SaveImport(const fs::path& json, std::ostream& out, std::ostream& err) {
    MainModel model;
    try {
        // Parsed and converted in full before SaveData is called, so a bad file never reaches the
        // player's save.
        auto parsed = nlohmann::ordered_json::parse(ReadWholeFile(json));
        model = MainModelFromJson(parsed);
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions derive from std::exception, so this handler has to stand before
        // the general one to add its wording.
        err << json.string() << ": not valid JSON: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << json.string() << ": " << e.what() << "\n";
        return 1;
    }
    try {
        Data<MainModel>::SaveData(model);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    out << "imported " << json.string() << " into " << Data<MainModel>::FilePath().string() << "\n";
    return 0;
}

int SaveReset(std::ostream& out, std::ostream& err) {
    try {
        Data<MainModel>::ResetData(MainModel());
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    out << "Clearing data complete\n";
    return 0;
}

}  // namespace boltsquad
