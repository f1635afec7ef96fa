// Feeds arbitrary bytes to the save-file reader and the mapping into the progress record.
// Any input must end in a record or a FormatError; a record that was read must survive
// being written and read again unchanged.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "progress/main_model_file.h"

namespace {
bool Same(const boltsquad::MainModel& a, const boltsquad::MainModel& b) {
    if (a.FirstStart != b.FirstStart || a.MoneyCount != b.MoneyCount ||
        a.MoneyCountChanged != b.MoneyCountChanged || a.Level != b.Level ||
        a.BotModels.Count() != b.BotModels.Count())
        return false;
    for (std::size_t n = 0; n < a.BotModels.Count(); ++n) {
        const auto& x = a.BotModels.At(n);
        const auto& y = b.BotModels.At(n);
        if (std::memcmp(&x.Key, &y.Key, sizeof x.Key) != 0) return false;
        if (!x.Value || !y.Value) return false;
        if (std::memcmp(&x.Value->ID, &y.Value->ID, sizeof(double)) != 0 ||
            x.Value->BotRang != y.Value->BotRang || x.Value->WeaponID != y.Value->WeaponID ||
            !(x.Value->Place == y.Value->Place) || x.Value->Level != y.Value->Level)
            return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        boltsquad::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        boltsquad::MainModel model = boltsquad::DecodeMainModel(bytes);
        boltsquad::MainModel again = boltsquad::DecodeMainModel(boltsquad::EncodeMainModel(model));
        if (!Same(model, again)) __builtin_trap();
    } catch (const boltsquad::nrbf::FormatError&) {
    }
    boltsquad::Log::ClearHistory();  // the log keeps every line; the fuzzer runs millions
    return 0;
}
