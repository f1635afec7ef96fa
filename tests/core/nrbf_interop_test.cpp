// Checks our reader and writer against the runtime's own binary formatter (Debian's mono):
// it reads files that we wrote, and we read files that it wrote, with equal fields.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "progress/main_model_file.h"

namespace boltsquad {
namespace {

namespace fs = std::filesystem;

// Writes the 64 bits as 16 hex digits, so two values match only when they are identical to the bit
// and decimal rounding plays no part. For example, 1.0 gives 3FF0000000000000. The buffer has one
// more place for the terminator.
std::string Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(b));
    return text;
}

// The same lines the C# program prints for a record.
std::string Describe(const MainModel& m) {
    std::ostringstream s;
    s << "FirstStart " << m.FirstStart << "\nMoneyCount " << m.MoneyCount << "\nMoneyCountChanged "
      << m.MoneyCountChanged << "\nLevel " << m.Level << "\n";
    // The texts are compared whole, so the order in which the fighters are visited counts as well
    // as their fields.
    for (const auto& [key, b] : m.BotModels)
        s << "Bot " << Bits(key) << " " << Bits(b->ID) << " " << static_cast<int>(b->BotRang) << " "
          << static_cast<int>(b->WeaponID) << " " << b->Place.i << " " << b->Place.j << " " << b->Place.k
          << " " << b->Level << "\n";
    return s.str();
}

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes unchanged for the exact comparison; a file that cannot be opened
    // gives an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool OnPath(const char* tool) {
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Standard output of a command, and whether it succeeded.
std::pair<bool, std::string> RunCommand(const std::string& command) {
    // Only standard output arrives through the pipe, so callers append 2>&1 when they want error
    // messages too.
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {false, out};
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    // The pipe has been read to its end before closing, so the command is not cut off while
    // writing. Closing waits for it and yields zero only for a successful exit.
    return {::pclose(pipe) == 0, out};
}

std::shared_ptr<BotModel> Bot(double id, BotRang r, WeaponID w, PlaceID p, int level) {
    auto b = std::make_shared<BotModel>(0, r, w, p, level);
    // Set after construction, so the record carries exactly the given double.
    b->ID = id;
    return b;
}

// Builds the C# program once for the suite and shares it through static members. A null _folder
// means that setup gave up early and the tests are skipped; a folder with _built false means that
// compiling failed, which fails them with the compiler's text.
class RuntimeFormatter : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OnPath("mcs") || !OnPath("mono")) return;
        std::string pattern = (fs::temp_directory_path() / "boltsquad-interop-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // writable buffer.
        if (!::mkdtemp(pattern.data())) return;
        _folder = new fs::path(pattern);
        // The assembly is named after the library our writer records, so the runtime finds the classes.
        std::string source = std::string(BOLTSQUAD_SOURCE_DIR) + "/tests/core/interop/save_interop.cs";
        auto [ok, out] =
            RunCommand("mcs -nologo -out:" + (*_folder / "Boltsquad.exe").string() + " " + source + " 2>&1");
        _built = ok;
        if (!ok) *_buildLog = out;
    }
    static void TearDownTestSuite() {
        // The folder also holds the compiled program and the save files, so this removes them all.
        if (_folder) fs::remove_all(*_folder);
        delete _folder;
        _folder = nullptr;
    }
    void SetUp() override {
        if (!_folder) GTEST_SKIP() << "mono (mcs and mono) is not installed; the interop test did not run";
        ASSERT_TRUE(_built) << "the C# program did not build:\n" << *_buildLog;
    }
    // Error output is merged in so that a failure shows its message; on success it would also
    // become part of the compared text.
    static std::pair<bool, std::string> Mono(const std::string& args) {
        return RunCommand("mono " + (*_folder / "Boltsquad.exe").string() + " " + args + " 2>&1");
    }
    static fs::path* _folder;
    static bool _built;
    static std::string* _buildLog;
};
fs::path* RuntimeFormatter::_folder = nullptr;
bool RuntimeFormatter::_built = false;
std::string* RuntimeFormatter::_buildLog = new std::string;

MainModel ManyFighters() {
    MainModel m;
    m.FirstStart = false;
    m.MoneyCount = -3;
    m.MoneyCountChanged = true;
    m.Level = 3;
    m.BotModels.Add(1, Bot(1, BotRang::master, WeaponID::shotGun, {1, 0, 0}, 5));
    // Adds 74 fighters to the one with id 1. Doubles of this size lie about 0.00024 apart, so
    // steps of 0.1 stay distinct but are mostly inexact, which tests the bits of the keys. The
    // last, n = 74, gets place 4, 4, 2.
    for (int n = 1; n < 75; ++n) {
        double id = 1766400000000.0 + n * 0.1;
        m.BotModels.Add(id,
                        Bot(id, BotRang::slave, static_cast<WeaponID>(n % 3), {n % 5, n / 5 % 5, n / 25}, n));
    }
    return m;
}

TEST_F(RuntimeFormatter, ReadsWhatWeWrite) {
    MainModel two;
    two.FirstStart = false;
    two.MoneyCount = 450;
    two.Level = 2;
    two.BotModels.Add(1, Bot(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 2));
    two.BotModels.Add(1766400000123.456,
                      Bot(1766400000123.456, BotRang::slave, WeaponID::laser, {0, 0, 2}, 1));
    const std::pair<const char*, MainModel> cases[] = {
        {"new", MainModel()}, {"two", two}, {"many", ManyFighters()}};
    for (const auto& [name, model] : cases) {
        SCOPED_TRACE(name);
        fs::path file = *_folder / (std::string(name) + ".save");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before mono opens it.
        std::ofstream(file, std::ios::binary) << EncodeMainModel(model);
        auto [ok, out] = Mono("read " + file.string());
        ASSERT_TRUE(ok) << out;
        EXPECT_EQ(out, Describe(model));
    }
}

TEST_F(RuntimeFormatter, WeReadWhatItWrites) {
    for (const char* scenario : {"fighters", "empty", "emptied", "many"}) {
        SCOPED_TRACE(scenario);
        fs::path file = *_folder / (std::string(scenario) + "-runtime.save");
        auto [wrote, log] = Mono("write " + file.string() + " " + scenario);
        ASSERT_TRUE(wrote) << log;
        // The runtime also reads its own file back, and that text is what our decoded fields must
        // equal.
        auto [ok, fields] = Mono("read " + file.string());
        ASSERT_TRUE(ok) << fields;
        const std::string bytes = ReadFile(file);
        MainModel ours = DecodeMainModel(bytes);
        EXPECT_EQ(Describe(ours), fields);
        // For records whose dictionary saw only additions, our layout is the runtime's to the byte.
        if (std::string(scenario) == "fighters" || std::string(scenario) == "empty") {
            EXPECT_EQ(EncodeMainModel(ours), bytes);
        }
    }
}

}  // namespace
}  // namespace boltsquad
