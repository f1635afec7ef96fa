// The files the game reads and writes by name: never through a link planted at the name, never
// blocked by a pipe, bounded in size, and with their text made safe for the terminal and JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/analytics.h"
#include "engine/core/capped_file.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/file_write.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/safe_file.h"
#include "engine/core/text_escape.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

namespace fs = std::filesystem;

// Reads through links, unlike the code under test, and gives an empty string if the file cannot be
// opened.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test an engine with its own temporary data folder, a log capture and ways to plant
// odd things at a file name. Its members are public because the lambdas in the tests reach them
// through a SafeFileTest reference, which protected access would not allow from a derived test
// class.
class SafeFileTest : public ::testing::Test {
public:
    fs::path At(const std::string& name) const { return _data.Path() / name; }
    // Something that is not a plain file at `name`: a link to a file outside, a dangling link,
    // a pipe or a folder.
    enum class Planted { LinkToFile, DanglingLink, Pipe, Folder };
    void Plant(Planted what, const std::string& name) {
        switch (what) {
            case Planted::LinkToFile:
                // The temporary stream truncates the file and closes at the end of the statement,
                // so each planting starts with a victim that holds exactly "keep me".
                std::ofstream(At("victim")) << "keep me";
                fs::create_symlink(At("victim"), At(name));
                break;
            // The target does not exist. A create that followed the link would make "nowhere",
            // which ExpectUntouched looks for.
            case Planted::DanglingLink: fs::create_symlink(At("nowhere"), At(name)); break;
            // Opening a pipe that has no writer for plain reading blocks, so code that waits on it
            // would hang the test. A failed assertion here leaves only Plant, not the calling
            // test.
            case Planted::Pipe: ASSERT_EQ(::mkfifo(At(name).c_str(), 0644), 0); break;
            case Planted::Folder: fs::create_directory(At(name)); break;
        }
    }
    // Nothing was written through the planted thing.
    void ExpectUntouched(Planted what) {
        if (what == Planted::LinkToFile) {
            EXPECT_EQ(Slurp(At("victim")), "keep me");
        }
        if (what == Planted::DanglingLink) {
            EXPECT_FALSE(fs::exists(At("nowhere")));
        }
    }
    // Declared first and so destroyed last: the folder object outlives the capture and the engine
    // that uses its path.
    testing::TemporaryDataFolder _data{"boltsquad-safe-file"};
    LogCapture _log;
    // A game whose data folder is the test's.
    Engine engine;
    SafeFileTest() { DataFolder::Set(engine, _data.Path()); }
};

TEST_F(SafeFileTest, EveryAccessRefusesWhatIsNotAPlainFileAndSaysWhatItIs) {
    struct Case {
        Planted What;
        const char* Says;
    };
    const Case cases[] = {
        {Planted::LinkToFile, "it is a link, not a file"},
        {Planted::DanglingLink, "it is a link, not a file"},
        {Planted::Pipe, "it is a pipe, not a file"},
        {Planted::Folder, "it is a folder, not a file"},
    };
    const FileAccess accesses[] = {FileAccess::Read, FileAccess::Append, FileAccess::Create,
                                   FileAccess::ReadWrite};
    int n = 0;
    for (const Case& c : cases)
        for (FileAccess access : accesses) {
            // Four kinds of obstacle times four access modes give file0 to file15; a fresh name
            // each time avoids clashing with what was planted before.
            const std::string name = "file" + std::to_string(n++);
            Plant(c.What, name);
            SCOPED_TRACE(name + ": " + c.Says);
            try {
                SafeFile::Open(At(name), access);
                ADD_FAILURE() << "opened";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), c.Says);
            }
            ExpectUntouched(c.What);
        }
}

TEST_F(SafeFileTest, ANamedLinkIsFollowedOnlyWhenAsked) {
    Plant(Planted::LinkToFile, "script.txt");
    EXPECT_THROW(ReadFileSafely(At("script.txt"), 100), std::runtime_error);
    EXPECT_EQ(ReadFileSafely(At("script.txt"), 100, Links::Follow), "keep me");
    // Following the link does not lift the size limit: "keep me" has 7 bytes, which fit in 100 but
    // not in 3.
    EXPECT_THROW(ReadFileSafely(At("script.txt"), 3, Links::Follow), std::runtime_error) << "too large";
}

// The log, analytics, the preferences, an asset and the lock: each name in the data folder with
// something planted at it. Nothing is written through it, nothing waits on it, and the game goes on.
TEST_F(SafeFileTest, TheGamesOwnFilesAreNeverReachedThroughWhatIsPlantedAtTheirNames) {
    struct File {
        const char* Name;
        std::function<void(SafeFileTest&)> Use;
    };
    const File files[] = {
        {"boltsquad.log",
         [](SafeFileTest& t) {
             Log::SetFile(t.At("boltsquad.log"));
             Log::Info("a line");
             // The log file is set for the whole process, so it is let go before the thing at its
             // name is removed.
             Log::SetFile({});
         }},
        {"analytics.jsonl", [](SafeFileTest& t) { Analytics::Report(t.engine, "level_start"); }},
        {"prefs.json",
         [](SafeFileTest& t) {
             Prefs::Reload(t.engine);
             // The planted file gives no value, so the default passed in, 7, comes back.
             EXPECT_EQ(Prefs::GetInt(t.engine, "Session", 7), 7);
         }},
        {"Level.json",
         [](SafeFileTest& t) {
             // The asset folder is moved onto the data folder, so that loading "Level" meets the
             // planted "Level.json".
             Resources::SetAssetFolder(t._data.Path());
             EXPECT_FALSE(Resources::LoadJson("Level"));
             Resources::SetAssetFolder({});
         }},
        {"boltsquad.lock",
         [](SafeFileTest& t) {
             DataFolderLock lock;
             EXPECT_FALSE(lock.Acquire(t._data.Path()));
             // Acquire fails both when another game holds the lock and when the lock file is
             // unusable; a text in Problem marks the second case.
             EXPECT_NE(lock.Problem(), "") << "a planted lock is not another game";
         }},
    };
    for (Planted what : {Planted::LinkToFile, Planted::DanglingLink, Planted::Pipe}) {
        for (const File& f : files) {
            SCOPED_TRACE(std::string(f.Name) + " planted " + std::to_string(static_cast<int>(what)));
            Plant(what, f.Name);
            f.Use(*this);
            ExpectUntouched(what);
            // symlink_status looks at the entry itself and not at a link's target, so this fails
            // if the planted thing was replaced by a regular file.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(At(f.Name))));
            fs::remove(At(f.Name));
            // Only the link case makes a victim; for the others remove finds nothing and simply
            // returns false.
            fs::remove(At("victim"));
        }
    }
}

TEST_F(SafeFileTest, TextFromFilesIsEscapedOnItsWayToTheLog) {
    struct Case {
        std::string Text;
        std::string Logged;
    };
    // Well-formed printable UTF-8 passes unchanged, and other bytes become \x and two hex digits,
    // as a newline becomes \x0a. The pair c2 9b is valid UTF-8 but encodes a control character, so
    // it is escaped too. Its literal is split because the compiler would otherwise read the
    // following "31" as more hex digits.
    const Case cases[] = {
        {"plain words, ünïcödé and €", "plain words, ünïcödé and €"},
        {"two\nlines", "two\\x0alines"},
        {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
        {"bad \xff\xfe bytes", "bad \\xff\\xfe bytes"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
        {"C1 \xc2\x9b"
         "31m",
         "C1 \\xc2\\x9b31m"},
        {"overlong \xc0\xaf and surrogate \xed\xa0\x80", "overlong \\xc0\\xaf and surrogate \\xed\\xa0\\x80"},
    };
    for (const Case& c : cases) {
        _log.Clear();
        Log::Warning(c.Text);
        ASSERT_EQ(_log.Lines().size(), 1u);
        EXPECT_EQ(_log.Lines()[0].Text, c.Logged);
        EXPECT_TRUE(IsPlainText(_log.Lines()[0].Text));
        // dump throws on invalid UTF-8, so this shows that a logged line can go into JSON as it
        // is.
        EXPECT_NO_THROW(nlohmann::json(_log.Lines()[0].Text).dump());
    }
}

TEST_F(SafeFileTest, TheLogAndAnalyticsStayBoundedAcrossManyRuns) {
    // Many runs' worth of lines: the file turns over into NAME.1 and neither grows past its limit.
    CappedAppendFile file;
    // Each line takes 101 bytes with its newline, so 40 lines (4040 bytes) fit under 4096 and a
    // 41st would not.
    file.Open(At("boltsquad.log"), 4096);
    const std::string line(100, 'x');
    for (int n = 0; n < 1000; ++n) {
        file.Append(line + '\n');
        // Opening an existing file has to count what is already in it; starting from zero would
        // let the file grow past the limit after a reopen.
        if (n % 97 == 0) file.Open(At("boltsquad.log"), 4096);  // the next run opens it again
    }
    EXPECT_LE(fs::file_size(At("boltsquad.log")), 4096u);
    EXPECT_LE(fs::file_size(At("boltsquad.log.1")), 4096u);
    EXPECT_GT(fs::file_size(At("boltsquad.log.1")), 3000u) << "the lines before are kept";

    for (int n = 0; n < 15000; ++n)
        Analytics::Report(engine, "coin", {{"n", n}, {"note", std::string(40, 'c')}});
    EXPECT_LE(fs::file_size(At("analytics.jsonl")), CappedAppendFile::DefaultMaxBytes);
    // file_size throws if the file is missing, so the 15000 reports must also be enough to turn
    // the file over once.
    EXPECT_LE(fs::file_size(At("analytics.jsonl.1")), CappedAppendFile::DefaultMaxBytes);
    EXPECT_FALSE(Analytics::ReadAll(engine).empty());
}

TEST_F(SafeFileTest, OnlyTheTemporaryFilesOfInterruptedWritesAreRemoved) {
    struct Case {
        const char* Name;
        bool Removed;
    };
    // A leftover name ends in ".tmp-" and exactly six letters or digits. The near misses have
    // three characters, seven, or six with a dot and an underscore among them.
    const Case cases[] = {
        {"MainModel.save.tmp-Ab3xY9", true}, {"prefs.json.tmp-000000", true},
        {"MainModel.save", false},           {"MainModel.save.tmp-abc", false},
        {"notes.tmp-abcdefg", false},        {"MainModel.save.tmp-ab.d_f", false},
        {"screenshot-1.png", false},
    };
    for (const Case& c : cases) std::ofstream(At(c.Name)) << "x";
    fs::create_directory(At("folder.tmp-ABCDEF"));
    // The folder's name fits the pattern as well, but only files are removed, so the count is 2
    // and not 3.
    EXPECT_EQ(RemoveLeftoverTemporaryFiles(_data.Path()), 2);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(At(c.Name)), !c.Removed) << c.Name;
    EXPECT_TRUE(fs::is_directory(At("folder.tmp-ABCDEF")));
}

TEST_F(SafeFileTest, JsonNestedTooDeepIsRefusedBeforeItIsParsed) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(JsonNesting(deep), 100000u);
    // Brackets inside strings do not count, and the escaped quote does not end its string. What is
    // left is the outer object, the list and the object in it: 3.
    EXPECT_EQ(JsonNesting(R"({"a": "[[[[", "b": [1, {"c": "\"{"}]})"), 3u);
    EXPECT_THROW(ParseJsonText(deep, 16), std::runtime_error);
    // The limit is inclusive: a depth of 2 parses with a limit of 2.
    EXPECT_EQ(ParseJsonText("[[1]]", 2), nlohmann::json::parse("[[1]]"));
}

// ---- The preference store

TEST_F(SafeFileTest, APreferenceFileThatIsNotWhatTheStoreWritesIsOneWarningAndTheDefaults) {
    struct Case {
        const char* What;
        std::string Text;
    };
    // Some of these are valid JSON and still count as damaged, since the store takes only an
    // object of plain values. The strings with zero bytes pass their length, because a bare
    // literal would end at the first zero.
    const Case cases[] = {
        {"nested deep", std::string(100000, '[') + std::string(100000, ']')},
        {"nested values", R"({"Session": {"a": {"b": 1}}})"},
        {"a list value", R"({"Session": [1, 2]})"},
        {"a null value", R"({"Session": null})"},
        {"not an object", "[1]"},
        {"invalid UTF-8", "{\"SoundEffectsOff\": \"\xff\xfe\"}"},
        {"UTF-16", std::string("\xff\xfe{\0\"\0}\0", 8)},
        {"too large", "{\"Session\": \"" + std::string(Prefs::MaxFileBytes, 'x') + "\"}"},
        {"binary", std::string("\x00\x01\x02\x03", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Clears the copy kept by the previous case, so the comparison below can only match a copy
        // made in this one.
        fs::remove(At("prefs.json.damaged"));
        std::ofstream(At("prefs.json"), std::ios::binary) << c.Text;
        Prefs::Reload(engine);
        // The log is cleared after Reload and the warning is still expected, so it has to come
        // from the first lookup, which is when the file is read.
        _log.Clear();
        EXPECT_EQ(Prefs::GetInt(engine, "Session", 3), 3);
        ASSERT_EQ(_log.Lines().size(), 1u);
        EXPECT_NE(_log.Lines()[0].Text.find("prefs.json is damaged"), std::string::npos);
        EXPECT_EQ(Slurp(At("prefs.json.damaged")), c.Text) << "kept as it was";
        // The next write makes a file the store reads back.
        EXPECT_NO_THROW(Prefs::SetBool(engine, "SoundMusicOff", true));
        // Drops the values held in memory, so the answer below has to come from the file just
        // written.
        Prefs::Reload(engine);
        EXPECT_TRUE(Prefs::GetBool(engine, "SoundMusicOff"));
        Prefs::DeleteAll(engine);
    }
}

TEST_F(SafeFileTest, WritingPreferencesNeverThrows) {
    // A lone ff byte is not valid UTF-8 and would make a strict JSON dump throw. The key must
    // still be saved in a form that the next load does not call damaged.
    EXPECT_NO_THROW(Prefs::SetString(engine, "Name", "bad \xff bytes"));
    Prefs::Reload(engine);
    EXPECT_TRUE(Prefs::HasKey(engine, "Name")) << Slurp(At("prefs.json"));
    EXPECT_EQ(_log.Count("damaged"), 0);
}

// ---- Assets

TEST_F(SafeFileTest, AnAssetThatCannotBeReadAsJsonAnswersNoneWithAReadableWarning) {
    Resources::SetAssetFolder(_data.Path());
    struct Case {
        const char* Name;
        std::string Text;
    };
    // Deep is never closed, InvalidUtf8 has a lead byte without its continuation, and Huge is one
    // byte over the limit. The literal in Binary is split after \x7f because the E that follows
    // would be read as another hex digit.
    const Case cases[] = {
        {"Deep", std::string(100000, '{')},
        {"InvalidUtf8", "{\"enemies\": \"\xc3\x28\"}"},
        {"Utf16", std::string("\xff\xfe{\0}\0", 6)},
        {"Binary", std::string("\x7f"
                               "ELF\x02\x01\x01\x00",
                               8)},
        {"Huge", std::string(Resources::MaxAssetBytes + 1, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ofstream(At(std::string(c.Name) + ".json"), std::ios::binary) << c.Text;
        _log.Clear();
        EXPECT_FALSE(Resources::LoadJson(c.Name));
        ASSERT_EQ(_log.Lines().size(), 1u);
        EXPECT_NE(_log.Lines()[0].Text.find(c.Name), std::string::npos);
        // The warning must stay printable even when the file's content is not.
        EXPECT_TRUE(IsPlainText(_log.Lines()[0].Text)) << _log.Lines()[0].Text;
    }
    Resources::SetAssetFolder({});
}

}  // namespace
}  // namespace boltsquad
