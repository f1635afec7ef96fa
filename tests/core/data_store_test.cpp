/*
 * Checks saving, loading, resetting and deleting a record as a file, mainly when something goes
 * wrong. A small codec turns a Note into text that can be compared byte for byte, and the fixture
 * gives each test its own temporary folder. Failures are provoked through damaged files, overlong
 * paths, file-size limits, planted links and competing threads. The usual proof is that a later
 * load still returns the last whole record.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/log.h"

namespace boltsquad {
// The default text differs from the texts the tests save, so a load that fell back to a new record
// can be recognised.
struct Note {
    std::string Text = "new note";
};

// The specialisation has to stand in boltsquad itself, not in the unnamed namespace below. Name
// supplies the stem of the file name, here Note.save.
template <>
struct DataCodec<Note> {
    static constexpr std::string_view Name = "Note";
    static std::string Encode(const Note& n) { return "note:" + n.Text; }
    static Note Decode(std::string_view bytes) {
        // Input shorter than five bytes also fails this comparison, so the substr(5) below never
        // starts past the end. "note:kept" decodes to "kept"; "garbage" throws.
        if (bytes.substr(0, 5) != "note:") throw std::runtime_error("not a note");
        return Note{std::string(bytes.substr(5))};
    }
};

namespace {
namespace fs = std::filesystem;

class DataStore : public ::testing::Test {
protected:
    void SetUp() override { _folder = MakeFolder(); }
    void TearDown() override {
        for (const auto& f : _made) {
            // Owner rights are added back first, because a folder without them could not be
            // emptied.
            fs::permissions(f, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(f);
        }
    }
    fs::path MakeFolder() {
        std::string pattern = (fs::temp_directory_path() / "boltsquad-data-XXXXXX").string();
        // mkdtemp overwrites the six X's in the string's own buffer, so pattern holds the real
        // folder name afterwards.
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        _made.emplace_back(pattern);
        return pattern;
    }
    // The save and its backup, and nothing left behind.
    void ExpectOnlyTheSave() {
        for (const auto& entry : fs::directory_iterator(_folder))
            EXPECT_TRUE(entry.path().filename() == "Note.save" || entry.path().filename() == "Note.save.bak")
                << entry.path().filename() << " left behind";
    }
    std::string FileText(const fs::path& p) {
        // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty
        // string.
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    fs::path _folder;
    // Cleanup goes by this list and not by _folder, so a test may point _folder elsewhere or make
    // further folders.
    std::vector<fs::path> _made;
};

TEST_F(DataStore, TheFileIsNamedAfterTheRecordInTheFolderGiven) {
    Data<Note>::SaveData(_folder, Note{"first"});
    EXPECT_EQ(Data<Note>::FilePath(_folder), _folder / "Note.save");
    fs::path other = MakeFolder();
    Data<Note>::SaveData(other, Note{"second"});
    EXPECT_EQ(FileText(_folder / "Note.save"), "note:first");
    EXPECT_EQ(FileText(other / "Note.save"), "note:second");
}

TEST_F(DataStore, AFailedLoadLogsOnceAndGivesANewRecord) {
    LogCapture log;
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "new note");
    std::ofstream(_folder / "Note.save") << "garbage";
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "new note");
    // One line for the missing file and one for the garbage: each failed load logs exactly once.
    EXPECT_EQ(log.Count("Data not found"), 2);
    EXPECT_TRUE(log.Contains("not a note"));
}

TEST_F(DataStore, AnUnreadableFileIsKeptAsideSoTheNextSaveCannotOverwriteIt) {
    LogCapture log;
    std::ofstream(_folder / "Note.save") << "first damage";
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "new note");
    Data<Note>::SaveData(_folder, Note{"fresh"});
    // With a backup present, the second load could recover a record instead of giving a new one.
    // Removing a file that does not exist is no error here.
    fs::remove(Data<Note>::BackupPath(_folder));  // without a backup to fall back on
    std::ofstream(_folder / "Note.save") << "second damage";
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "new note");
    EXPECT_EQ(FileText(_folder / "Note.save.damaged"), "first damage");
    // A second damaged file gets a numbered name, so the first one kept aside is not overwritten.
    EXPECT_EQ(FileText(_folder / "Note.save.damaged-2"), "second damage");
    EXPECT_FALSE(fs::exists(_folder / "Note.save"));
    EXPECT_TRUE(log.Contains("kept the unreadable Note.save as"));
}

TEST_F(DataStore, AFileThatCannotBeReadCountsAsMissing) {
    fs::create_directory(_folder / "Note.save");
    LogCapture log;
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "new note");
    EXPECT_EQ(log.Count("Data not found"), 1);
    EXPECT_TRUE(fs::is_directory(_folder / "Note.save")) << "only regular files are moved aside";
}

TEST_F(DataStore, AFailedSaveThrowsWithItsReasonAndLeavesTheOldFile) {
    // A data folder so deep that the save's own path fits the system's limit but no temporary
    // file beside it does, whoever runs the test.
    fs::path deep = _folder;
    // The folder path is 4083 characters and "/Note.save" adds 10, giving 4093. A few more
    // characters for a temporary name pass the limit.
    const std::size_t length = 4096 - 13;  // the save's path then has 4093 characters
    while (deep.string().size() + 201 < length) deep /= std::string(200, 'd');
    // The loop stops once 200 characters or fewer are missing, so this last name fills the path to
    // the exact length and stays a legal file name.
    deep /= std::string(length - deep.string().size() - 1, 'e');
    fs::create_directories(deep);
    _folder = deep;
    std::ofstream(deep / "Note.save") << "note:kept";
    std::string save, reset;
    try {
        Data<Note>::SaveData(_folder, Note{"lost"});
    } catch (const std::exception& e) {
        save = e.what();
    }
    try {
        Data<Note>::ResetData(_folder, Note{});
    } catch (const std::exception& e) {
        reset = e.what();
    }
    EXPECT_NE(save.find("File name too long"), std::string::npos) << save;
    EXPECT_NE(reset.find("File name too long"), std::string::npos);
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "kept");
}

TEST_F(DataStore, AWriteCutShortMidwayLeavesTheOldFile) {
    Data<Note>::SaveData(_folder, Note{"kept"});
    // The file-size limit stops the write after 64 bytes, as a full disk would.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With the signal ignored, a write past the limit returns an error instead of ending the test
    // process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, which allows the old value to be
    // restored.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        Data<Note>::SaveData(_folder, Note{std::string(4096, 'x')});
    } catch (const std::exception&) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and signal action apply to the whole process, so both are put back before any check
    // runs or writes a message.
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(threw);
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "kept");
    ExpectOnlyTheSave();
}

TEST_F(DataStore, AFileSizeLimitIsAnErrorNotTheEndOfTheProcess) {
    Data<Note>::SaveData(_folder, Note{"kept"});
    // In a child that keeps the default action of SIGXFSZ, which ends a process that writes past
    // the limit.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small {
            64, 64
        };
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The exit status carries the result: 0 for an exception naming the limit, 2 for another
        // exception, 1 for none. _exit leaves at once, so the child does not run the parent's exit
        // handlers or go on with the remaining tests.
        try {
            Data<Note>::SaveData(_folder, Note{std::string(4096, 'x')});
        } catch (const std::exception& e) {
            ::_exit(std::string(e.what()).find("file-size limit of 64") != std::string::npos ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by the signal has no exit status, so this must hold before the status is
    // read.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "kept");
    ExpectOnlyTheSave();
}

TEST_F(DataStore, AWriteNeverFollowsALinkPlantedBesideTheSave) {
    const fs::path victim = MakeFolder() / "victim";
    std::ofstream(victim) << "untouched";
    // A save that opened either name for writing would follow the link and change the victim,
    // which lies in another folder.
    for (const char* name : {"Note.save.tmp", "Note.save.tmp-000000"})
        fs::create_symlink(victim, _folder / name);
    Data<Note>::SaveData(_folder, Note{"saved"});
    EXPECT_EQ(FileText(victim), "untouched");
    EXPECT_EQ(Data<Note>::LoadData(_folder).Text, "saved");
}

TEST_F(DataStore, TwoWritersAtOnceLeaveOneWholeRecord) {
    // The lengths and letters differ, so a file mixed from both writers can match neither text.
    const Note a{std::string(3000, 'a')}, b{std::string(5000, 'b')};
    for (int round = 0; round < 100; ++round) {
        std::atomic<int> failures{0};
        std::atomic<bool> go{false};
        auto writer = [&](const Note& note) {
            // Both threads spin here until go is set, so that their saves overlap as much as
            // possible.
            while (!go.load()) {
            }
            try {
                Data<Note>::SaveData(_folder, note);
            } catch (const std::exception&) {
                failures.fetch_add(1);
            }
        };
        std::thread first(writer, std::cref(a)), second(writer, std::cref(b));
        go.store(true);
        first.join();
        second.join();
        ASSERT_EQ(failures.load(), 0) << "round " << round;
        LogCapture log;
        const std::string text = Data<Note>::LoadData(_folder).Text;
        ASSERT_TRUE(text == a.Text || text == b.Text) << "round " << round << ": " << text.size() << " bytes";
    }
    ExpectOnlyTheSave();
}

TEST_F(DataStore, TheFolderLockHasOneHolderAtATime) {
    DataFolderLock first, second;
    EXPECT_TRUE(first.Acquire(_folder));
    EXPECT_FALSE(second.Acquire(_folder));
    first.Release();
    EXPECT_TRUE(second.Acquire(_folder));
    // The refusal now falls on the former holder, which shows that Release gave the lock up
    // completely.
    EXPECT_FALSE(first.Acquire(_folder));
}

TEST_F(DataStore, DeleteRemovesTheFileAndToleratesNone) {
    Data<Note>::SaveData(_folder, Note{"x"});
    Data<Note>::DeleteData(_folder);
    EXPECT_FALSE(fs::exists(_folder / "Note.save"));
    // Deleting twice is allowed, so callers need not check whether a save exists.
    EXPECT_NO_THROW(Data<Note>::DeleteData(_folder));
}

}  // namespace
}  // namespace boltsquad
