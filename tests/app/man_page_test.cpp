// The manual page against `--help`: the page is made from the same option list, so every option
// that a command's help lists is in that command's part of the page, and man renders it cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/man_page.h"
#include "support/run_command.h"

namespace boltsquad {
namespace {

// What one command's `--help` lists: its options' names ("-h", "--help"), its positionals and
// the commands below it, each block read from its heading to the blank line that ends it.
struct HelpListing {
    std::vector<std::string> Options;
    std::vector<std::string> Positionals;
    std::vector<std::string> Commands;
};

HelpListing ReadHelp(const std::string& help) {
    HelpListing listing;
    std::vector<std::string>* block = nullptr;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line == "Options:") block = &listing.Options;
        else if (line == "Positionals:") block = &listing.Positionals;
        else if (line == "Subcommands:") block = &listing.Commands;
        else if (line.empty()) block = nullptr;
        // An entry starts two spaces in; a description run onto its own line starts much further.
        else if (block && line.rfind("  ", 0) == 0 && line[2] != ' ') {
            std::string first = line.substr(2, line.find(' ', 2) - 2);
            if (block != &listing.Options) {
                block->push_back(first);
                continue;
            }
            std::istringstream names(first);
            for (std::string name; std::getline(names, name, ',');) block->push_back(name);
        }
    }
    return listing;
}

// The page's parts by command: "" for the top level's OPTIONS, "save show" for the part headed
// `.SS "boltsquad save show"`; each runs to the next heading.
std::map<std::string, std::string> PageParts(const std::string& page) {
    std::map<std::string, std::string> parts;
    std::string* part = nullptr;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        const std::string command = ".SS \"boltsquad ";
        if (line == ".SH OPTIONS") part = &parts[""];
        else if (line.rfind(command, 0) == 0)
            part = &parts[line.substr(command.size(), line.size() - command.size() - 1)];
        else if (line.rfind(".SH", 0) == 0 || line.rfind(".SS", 0) == 0) part = nullptr;
        else if (part) *part += line + "\n";
    }
    return parts;
}

class ManPage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BOLTSQUAD_BINARY")) GTEST_SKIP() << "run through ctest to find the binary";
        int status = -1;
        _page = testing::RunGame("--man", status);
        ASSERT_EQ(status, 0) << _page;
    }
    std::string _page;
};

TEST_F(ManPage, ListsEveryOptionThatHelpListsUnderItsCommand) {
    const std::map<std::string, std::string> parts = PageParts(_page);
    std::vector<std::string> commands{""};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string command = commands[i];
        SCOPED_TRACE("boltsquad" + (command.empty() ? "" : " " + command) + " --help");
        int status = -1;
        const HelpListing help = ReadHelp(testing::RunGame(command + " --help", status));
        ASSERT_EQ(status, 0);
        ASSERT_FALSE(help.Options.empty());
        auto part = parts.find(command);
        ASSERT_NE(part, parts.end()) << "no part of the page for this command";
        for (const std::string& option : help.Options) {
            // The help flag that every command takes is listed once, at the top.
            if (!command.empty() && (option == "-h" || option == "--help")) continue;
            EXPECT_NE(part->second.find("\\fB" + RoffText(option) + "\\fR"), std::string::npos) << option;
        }
        for (const std::string& positional : help.Positionals)
            EXPECT_NE(part->second.find("\\fI" + positional + "\\fR"), std::string::npos) << positional;
        for (const std::string& below : help.Commands)
            commands.push_back((command.empty() ? "" : command + " ") + below);
    }
    EXPECT_GE(commands.size(), 8u) << "the top level, save and its four, check, simulate";
    EXPECT_EQ(_page.find("\\-\\-man"), std::string::npos) << "the page's own option is no player's";
}

TEST_F(ManPage, RendersWithoutAWarning) {
    int status = -1;
    testing::RunCommand("command -v man", status);
    ASSERT_EQ(status, 0) << "man is not installed: scripts/install-deps installs it";
    std::string warnings = testing::RunCommand(std::string(std::getenv("BOLTSQUAD_BINARY")) +
                                                   " --man | MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null",
                                               status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warnings, "");
}

TEST(RoffText, KeepsTextFromBeingReadAsRequestsOrEscapes) {
    struct Case {
        const char* Text;
        const char* Roff;
    };
    const Case cases[] = {
        {"--data-dir", "\\-\\-data\\-dir"}, {"C:\\saves", "C:\\esaves"}, {".SH HIJACK", "\\&.SH HIJACK"},
        {"one\n'two", "one\n\\&'two"},      {"a.b it's", "a.b it's"},
    };
    for (const Case& c : cases) EXPECT_EQ(RoffText(c.Text), c.Roff) << c.Text;
}

}  // namespace
}  // namespace boltsquad
