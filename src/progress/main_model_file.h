#pragma once
// The file form of the progress record: one MS-NRBF object graph rooted at a MainModel, laid
// out as the class library's own serializer lays out these classes (a generic dictionary
// from Double to BotModel, enumerations as records holding "value__", PlaceID inline), so
// that files move freely between this program and any other conforming reader or writer.
#include <string>
#include <string_view>

#include "core/data_store.h"
#include "core/nrbf_reader.h"
#include "progress/main_model.h"

namespace boltsquad {

// The library (assembly) under which the record's classes are written.
inline constexpr std::string_view MainModelLibrary =
    "Boltsquad, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string EncodeMainModel(const MainModel& model, std::string_view libraryName = MainModelLibrary);

// Maps a graph into a record by class and member names, so that any conforming layout reads:
// any library name, any spelling of the generic type names, any hash size, a dictionary
// without pairs. Members the record does not know are ignored. Every object of the record
// is reached once only, which refuses cycles and shared fighters. Throws nrbf::FormatError.
MainModel MapMainModel(const nrbf::Graph& graph);

// The record exactly as the file holds it (not sanitised). Throws nrbf::FormatError.
MainModel DecodeMainModel(std::string_view bytes);

template <>
struct DataCodec<MainModel> {
    static constexpr std::string_view Name = "MainModel";
    static std::string Encode(const MainModel& model) { return EncodeMainModel(model); }
    // A loaded record is brought into what the game can play (SanitiseLoaded).
    static MainModel Decode(std::string_view bytes) {
        MainModel model = DecodeMainModel(bytes);
        SanitiseLoaded(model);
        return model;
    }
};

}  // namespace boltsquad
