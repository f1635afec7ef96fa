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

// The most fighters a file can hold that the reader takes: each is five of its objects (the pair,
// the fighter, its rank, weapon and cell), beside the record, the dictionary, its comparer and pairs.
inline constexpr std::size_t MaxFightersInAFile = (nrbf::ReadLimits{}.MaxObjects - 4) / 5;

std::string EncodeMainModel(const MainModel& model, std::string_view libraryName = MainModelLibrary);

// Maps a graph into a record by class and member names, so that any conforming layout reads:
// any library name, any spelling of the generic type names, members in any order, any hash
// size that holds the pairs, a dictionary that never held entries (no pairs, HashSize 0).
// Members the record does not know are ignored; a member it knows that is missing, misnamed or
// of another type than the game writes (Boolean, Int32, Double) makes the record damaged. Every
// object of the record is reached once only, which refuses cycles and shared fighters. Throws
// nrbf::FormatError.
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
