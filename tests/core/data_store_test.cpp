#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/log.h"

namespace boltsquad {
struct Note {
    std::string Text = "new note";
};

template <>
struct DataCodec<Note> {
    static constexpr std::string_view Name = "Note";
    static std::string Encode(const Note& n) { return "note:" + n.Text; }
    static Note Decode(std::string_view bytes) {
        if (bytes.substr(0, 5) != "note:") throw std::runtime_error("not a note");
        return Note{std::string(bytes.substr(5))};
    }
};

namespace {
namespace fs = std::filesystem;

class DataStore : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = MakeFolder();
        DataFolder::Set(_folder);
    }
    void TearDown() override {
        DataFolder::Set({});
        for (const auto& f : _made) {
            fs::permissions(f, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(f);
        }
    }
    fs::path MakeFolder() {
        std::string pattern = (fs::temp_directory_path() / "boltsquad-data-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        _made.emplace_back(pattern);
        return pattern;
    }
    std::string FileText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path _folder;
    std::vector<fs::path> _made;
};

TEST_F(DataStore, ThePathFollowsTheDataFolderOnEveryCall) {
    Data<Note>::SaveData(Note{"first"});
    EXPECT_EQ(Data<Note>::FilePath(), _folder / "Note.save");
    fs::path other = MakeFolder();
    DataFolder::Set(other);
    Data<Note>::SaveData(Note{"second"});
    EXPECT_EQ(FileText(_folder / "Note.save"), "note:first");
    EXPECT_EQ(FileText(other / "Note.save"), "note:second");
}

TEST_F(DataStore, AFailedLoadLogsOnceAndGivesANewRecord) {
    LogCapture log;
    EXPECT_EQ(Data<Note>::LoadData().Text, "new note");
    std::ofstream(_folder / "Note.save") << "garbage";
    EXPECT_EQ(Data<Note>::LoadData().Text, "new note");
    EXPECT_EQ(log.Count("Data not found"), 2);
    EXPECT_TRUE(log.Contains("not a note"));
}

TEST_F(DataStore, AFileThatCannotBeReadCountsAsMissing) {
    fs::create_directory(_folder / "Note.save");
    LogCapture log;
    EXPECT_EQ(Data<Note>::LoadData().Text, "new note");
    EXPECT_EQ(log.Count("Data not found"), 1);
}

TEST_F(DataStore, AFailedSaveThrowsAndLeavesTheOldFile) {
    Data<Note>::SaveData(Note{"kept"});
    // Nothing can be created where the temporary file would go.
    fs::create_directory(_folder / "Note.save.tmp");
    fs::create_directory(_folder / "Note.save.tmp" / "occupied");
    EXPECT_THROW(Data<Note>::SaveData(Note{"lost"}), std::exception);
    EXPECT_THROW(Data<Note>::ResetData(Note{}), std::exception);
    EXPECT_EQ(Data<Note>::LoadData().Text, "kept");
}

TEST_F(DataStore, AWriteCutShortMidwayLeavesTheOldFile) {
    Data<Note>::SaveData(Note{"kept"});
    // The file-size limit stops the write after 64 bytes, as a full disk would.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        Data<Note>::SaveData(Note{std::string(4096, 'x')});
    } catch (const std::exception&) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(threw);
    EXPECT_EQ(Data<Note>::LoadData().Text, "kept");
    for (const auto& entry : fs::directory_iterator(_folder))
        EXPECT_EQ(entry.path().filename(), "Note.save") << "left behind";
}

TEST_F(DataStore, DeleteRemovesTheFileAndToleratesNone) {
    Data<Note>::SaveData(Note{"x"});
    Data<Note>::DeleteData();
    EXPECT_FALSE(fs::exists(_folder / "Note.save"));
    EXPECT_NO_THROW(Data<Note>::DeleteData());
}

}  // namespace
}  // namespace boltsquad
