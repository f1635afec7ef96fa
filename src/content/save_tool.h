#pragma once
// The save-file tools of the command line: show, export, import and reset the progress record
// of the data folder `folder`. Each returns the process status (0 on success) and writes its
// report to `out`, its failure to `err`.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>

namespace boltsquad {

// Prints the record of `file` (the save in the data folder when none) as JSON, exactly as the
// file holds it. An unreadable file prints why, e.g. "truncated at byte 812".
int SaveShow(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& file,
             std::ostream& out, std::ostream& err);
// Writes the save in the data folder to `json` in the JSON form of SaveShow.
int SaveExport(const std::filesystem::path& folder, const std::filesystem::path& json, std::ostream& out,
               std::ostream& err);
// Replaces the save with the record in `json`, validated whole before anything is written:
// refused when the game could not load it (wrong types, doubled ids, more fighters than a save
// holds, a file that does not read back); taken as it stands, with the game's warnings on `err`,
// when the game loads it and brings it into range or arranges the squad itself (no leader, a
// cell taken twice, more fighters than the grid holds), so that every export comes back.
int SaveImport(const std::filesystem::path& folder, const std::filesystem::path& json, std::ostream& out,
               std::ostream& err);
// Writes a new record over the save, as a fresh game starts.
int SaveReset(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);
// Import and reset hold the data folder's lock while they write, and refuse while a game holds
// it: the game's next save would write its own record over theirs.

// The import's limits on the JSON file's size and nesting.
inline constexpr std::size_t MaxImportBytes = 16u << 20;
inline constexpr std::size_t MaxImportNesting = 8;

}  // namespace boltsquad
