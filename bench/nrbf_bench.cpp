// Encoding and decoding the save file of a full squad (75 fighters, every cell of the grid).
// Target: at most 20 us each (medians). Reading ids chosen to collide: as fast as ids in order. When mono is
// installed, one run of the runtime's own binary formatter on the same record gives the ratio.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "progress/main_model_file.h"

namespace boltsquad {
namespace {

MainModel FullSquad() {
    MainModel m;
    m.FirstStart = false;
    m.MoneyCount = 12345;
    m.MoneyCountChanged = true;
    m.Level = 3;
    m.BotModels.Add(
        1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 4));
    for (int n = 1; n < 75; ++n) {
        auto b = std::make_shared<BotModel>(0, BotRang::slave, static_cast<WeaponID>(n % 3),
                                            PlaceID(n % 5, n / 5 % 5, n / 25), 1 + n % 4);
        b->ID = 1766400000000.0 + n * 37.125 + 0.001;
        m.BotModels.Add(b->ID, b);
    }
    return m;
}

void BM_EncodeFullSquad(benchmark::State& state) {
    MainModel m = FullSquad();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeMainModel(m));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * EncodeMainModel(m).size()));
}
BENCHMARK(BM_EncodeFullSquad)->Unit(benchmark::kMicrosecond);

void BM_DecodeFullSquad(benchmark::State& state) {
    const std::string bytes = EncodeMainModel(FullSquad());
    for (auto _ : state) benchmark::DoNotOptimize(DecodeMainModel(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeFullSquad)->Unit(benchmark::kMicrosecond);

// A stream of 65,535 strings whose ids a fixed multiplicative hash would put in two runs of slots
// (multiples of 2^16 through the hash's inverse), against the same stream with ids in order.
// Target: the two within a factor of 2 (the id table's work does not depend on the ids).
std::string StringsWithIds(bool colliding) {
    constexpr std::uint32_t Count = 65535;
    std::string s;
    auto u8 = [&](int v) { s.push_back(static_cast<char>(v)); };
    auto i32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<int>((v >> (8 * i)) & 0xFF));
    };
    u8(0), i32(1), i32(0xFFFFFFFF), i32(1), i32(0);
    u8(16), i32(1), i32(Count);
    for (std::uint32_t n = 0; n < Count; ++n) {
        u8(6), i32(colliding ? ((n + 1) << 16) * 244002641u : n + 2), u8(1), u8('x');
    }
    u8(11);
    return s;
}

void BM_ReadIdsThatWouldCollide(benchmark::State& state) {
    const std::string bytes = StringsWithIds(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(nrbf::ReadGraphInPlace(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadIdsThatWouldCollide)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

template <class F>
double MicrosecondsPerCall(F&& f, int rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < rounds; ++n) f();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / rounds;
}

// The runtime's own figures (microseconds to encode and to decode the record), measured once
// per process: it times itself over many rounds after warming up. None without mono.
std::optional<std::pair<double, double>> RuntimeFigures(const std::string& bytes) {
    namespace fs = std::filesystem;
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
        return std::nullopt;
    std::string pattern = (fs::temp_directory_path() / "boltsquad-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    fs::path folder = pattern;
    std::ofstream(folder / "squad.save", std::ios::binary) << bytes;
    std::string exe = (folder / "Boltsquad.exe").string();
    RunCommand("mcs -nologo -out:" + exe + " " + BOLTSQUAD_SOURCE_DIR +
               "/tests/core/interop/save_interop.cs 2>&1");
    std::istringstream report(
        RunCommand("mono " + exe + " bench " + (folder / "squad.save").string() + " 1000 2>&1"));
    fs::remove_all(folder);
    double encode = 0, decode = 0, value;
    std::string key;
    while (report >> key >> value) (key == "encode_us" ? encode : decode) = value;
    if (encode <= 0 || decode <= 0) return std::nullopt;
    return std::make_pair(encode, decode);
}

// A ratio, not a timing loop: our own codec is timed here over as many rounds as the runtime's.
void BM_RuntimeFormatterRatio(benchmark::State& state) {
    const MainModel model = FullSquad();
    const std::string bytes = EncodeMainModel(model);
    static const auto runtime = RuntimeFigures(bytes);
    if (!runtime) {
        state.SkipWithError("mono is not installed (or failed): no ratio to the runtime's formatter");
        return;
    }
    double ourEncode = MicrosecondsPerCall([&] { benchmark::DoNotOptimize(EncodeMainModel(model)); }, 1000);
    double ourDecode = MicrosecondsPerCall([&] { benchmark::DoNotOptimize(DecodeMainModel(bytes)); }, 1000);
    for (auto _ : state) {
    }
    state.counters["runtime_encode_us"] = runtime->first;
    state.counters["runtime_decode_us"] = runtime->second;
    state.counters["encode_times_faster"] = runtime->first / ourEncode;
    state.counters["decode_times_faster"] = runtime->second / ourDecode;
}
BENCHMARK(BM_RuntimeFormatterRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace boltsquad
