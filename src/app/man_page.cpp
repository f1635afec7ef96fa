/*
 * Writes the manual page as roff, joining sections of fixed prose with sections generated by
 * walking the parser's tree of commands. The synopsis, the options and the commands come from
 * CLI::App, and all three pass through the same two filters, so something hidden from one is
 * hidden from the others. Text taken from the parser goes through RoffText; the prose constants
 * carry their own markup and are written as they stand.
 */
#include "app/man_page.h"

#include <vector>

#include <CLI/CLI.hpp>

namespace boltsquad {
namespace {

// The parts of the page that are the game's own words rather than its options, in roff.
constexpr const char* Description = R"(.SH DESCRIPTION
Boltsquad is a 3D game about a squad of fighter robots.
In the building phase you spend money on random fighters, drag them from cell to cell of the
placement grid, and drop a fighter onto another with the same weapon and level to merge the two
into one fighter of the next level.
Press start and the squad runs into battle: every gun opens fire, enemy groups arrive stage by
stage, and you steer the squad sideways by holding the pointer on the ground beside it.
Only the leader takes damage; clearing the last stage wins the level, and the game has three.
Money, the level and the squad are kept in a save file between runs.
.PP
Without a command,
.B boltsquad
opens the game's window, or with
.B \-\-headless
runs the game without one for a number of frames or through a script.
The commands below inspect the save file, check the game's rules in random play, and measure the
balance.
)";

// Hand-written, so a changed key must be changed here as well; nothing ties this text to the input
// code.
constexpr const char* Controls = R"(.SH CONTROLS
.TP
.B left mouse button, first touch
Press, drag and release fighters; press buttons (the gear at the top right opens the settings);
hold on the ground beside the squad to steer it in battle.
.TP
.B F3
Show or hide the frame\-time overlay.
.TP
.B F12
Write a screenshot into the data folder.
)";

// .BR sets its arguments in bold and roman by turns without a space between them, which is why a
// comma stands apart as its own argument: it prints directly after the name, in roman.
constexpr const char* Files = R"(.SH FILES
The data folder is the one named by
.BR \-\-data\-dir ,
else
.BR $BOLTSQUAD_DATA_DIR ,
else
.IR $XDG_DATA_HOME /boltsquad,
else
.IR ~/.local/share/boltsquad .
It holds:
.TP
.I MainModel.save
The progress record: money, the level and every fighter with its cell and level, written
atomically.
.TP
.I MainModel.save.damaged
A save file the game could not read, kept aside before a fresh game started.
.TP
.I prefs.json
The settings: sound effects, music and vibration.
.TP
.I analytics.jsonl
One line of JSON for every game started and finished.
.TP
.I boltsquad.log
The log of the last runs.
.TP
.I boltsquad.lock
Held while a game runs, so that a second game on the same folder warns.
.PP
The game's assets are read from
.I ../share/boltsquad/assets
beside the binary (for an installed game,
.IR /usr/share/boltsquad/assets ).
)";

constexpr const char* Environment = R"(.SH ENVIRONMENT
.TP
.B BOLTSQUAD_DATA_DIR
The data folder, when
.B \-\-data\-dir
is not given.
.TP
.B XDG_DATA_HOME
The data folder's parent, when neither
.B \-\-data\-dir
nor
.B BOLTSQUAD_DATA_DIR
is given.
.TP
.B BOLTSQUAD_ASSETS
A folder of assets to play with instead of the installed ones.
)";

// These numbers restate what RunApp returns; 100 and above are the parser library's own error
// codes.
constexpr const char* ExitStatus = R"(.SH EXIT STATUS
.TP
.B 0
The run succeeded.
.TP
.B 1
It failed: no asset folder, a save file that could not be read or written, or a rule broken in
.BR check .
.TP
.B 2
A script could not be read or parsed; nothing was played.
.TP
.B 100 or more
The command line itself was wrong; the message says how.
)";

// The \e prints a backslash. A bare one at the end of the line would make roff join the two lines
// of the command.
constexpr const char* Examples = R"(.SH EXAMPLES
Play a fresh game through its first battle without a window, in a data folder of its own:
.PP
.RS
.EX
boltsquad \-\-headless \-\-seed 36 \-\-data\-dir /tmp/demo \e
    \-\-script first\-battle.txt
.EE
.RE
.PP
Print the save file as JSON:
.PP
.RS
.EX
boltsquad save show
.EE
.RE
)";

// The options `--help` lists for `app`. A command's own help flag is left to the top level's list.
std::vector<const CLI::Option*> ListedOptions(const CLI::App& app) {
    // Only the top level has no parent. Options with an empty group, such as --man, are dropped at
    // every level.
    const bool top = app.get_parent() == nullptr;
    return app.get_options(
        [&](const CLI::Option* o) { return !o->get_group().empty() && (top || o != app.get_help_ptr()); });
}

// The filter also matters for which commands are looked at: called without one, get_subcommands
// returns those given on the command line, and here that would be none.
std::vector<const CLI::App*> ListedCommands(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App* c) { return !c->get_group().empty(); });
}

// "boltsquad save show" for the `show` command under `save`.
std::string CommandPath(const CLI::App& app) {
    // Climbs from the command to the top, putting each parent's name in front.
    std::string path = app.get_name();
    for (const CLI::App* up = app.get_parent(); up; up = up->get_parent()) path = up->get_name() + " " + path;
    return path;
}

// Flags carry no type name, so they are printed without a value and without a default.
bool TakesValue(const CLI::Option& o) { return o.get_type_size() != 0 && !o.get_type_name().empty(); }

// Joins `word` onto `line`, a space between.
void Append(std::string& line, const std::string& word) { line += (line.empty() ? "" : " ") + word; }

// The term of an option's entry: its names in bold and its value's type in italics, as `--help`
// shows them ("--frames INT:NONNEGATIVE"); a positional is its name.
std::string OptionTerm(const CLI::Option& o) {
    if (!o.nonpositional()) return "\\fI" + RoffText(o.get_name()) + "\\fR";
    std::string term;
    // Every name after the first brings its own comma: the names -h and --help become \fB\-h\fR,
    // \fB\-\-help\fR.
    auto addName = [&term](const std::string& name) {
        term += (term.empty() ? "\\fB" : ", \\fB") + RoffText(name) + "\\fR";
    };
    for (const std::string& name : o.get_snames()) addName("-" + name);
    for (const std::string& name : o.get_lnames()) addName("--" + name);
    if (TakesValue(o)) term += " \\fI" + RoffText(o.get_type_name()) + "\\fR";
    // An option without an upper limit on its values, such as --only with its vector, is marked as
    // repeatable.
    if (o.get_expected_max() == CLI::detail::expected_max_vector_size) term += " ...";
    return term;
}

// .TP takes the next line as the term and what follows as its indented text, so the term must stay
// on one line. A default appears only where one was set as text for the parser.
void WriteOption(const CLI::Option& o, std::ostream& out) {
    out << ".TP\n" << OptionTerm(o) << "\n" << RoffText(o.get_description());
    if (TakesValue(o) && !o.get_default_str().empty())
        out << " (default: " << RoffText(o.get_default_str()) << ")";
    if (o.get_required()) out << " (required)";
    out << "\n";
}

// One synopsis line for every command that runs something (those without commands below them).
void WriteSynopsis(const CLI::App& app, std::ostream& out) {
    std::vector<const CLI::App*> below = ListedCommands(app);
    // The top level gets a line despite having commands, because it plays the game by itself.
    // `save` gets none, and only its four commands are listed.
    if (app.get_parent() == nullptr || below.empty()) {
        out << ".B " << RoffText(CommandPath(app)) << "\n";
        std::string line;
        bool options = false;
        // Named options are folded into a single [OPTION]... and only positionals are spelt out.
        // `save reset` has just its help flag, which ListedOptions drops, so its line is the bare
        // command.
        for (const CLI::Option* o : ListedOptions(app)) options = options || o->nonpositional();
        if (options) Append(line, "[\\fIOPTION\\fR]...");
        for (const CLI::Option* o : ListedOptions(app)) {
            if (o->nonpositional()) continue;
            std::string name = "\\fI" + RoffText(o->get_name()) + "\\fR";
            // Brackets mark what may be left out: export prints FILE, show prints [FILE].
            Append(line, o->get_required() ? name : "[" + name + "]");
        }
        if (!line.empty()) out << line << "\n";
        // Without the break, roff would fill all the synopsis lines into one paragraph.
        out << ".br\n";
    }
    for (const CLI::App* c : below) WriteSynopsis(*c, out);
}

// Goes down the tree, each command followed by those below it, so `save` has a heading here
// although it has no synopsis line. The full stop is added here, so a command's description must
// not end in one.
void WriteCommand(const CLI::App& app, std::ostream& out) {
    out << ".SS \"" << RoffText(CommandPath(app)) << "\"\n" << RoffText(app.get_description()) << ".\n";
    for (const CLI::Option* o : ListedOptions(app)) WriteOption(*o, out);
    for (const CLI::App* c : ListedCommands(app)) WriteCommand(*c, out);
}

}  // namespace

// \& prints nothing but keeps a dot or quote from being the first character of a line. Text is
// taken to begin a line, which does no harm when it lands in the middle of one. For example, .a-b
// becomes \&.a\-b.
std::string RoffText(std::string_view text) {
    std::string roff;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) roff += "\\&";
        if (c == '\\') roff += "\\e";
        else if (c == '-') roff += "\\-";
        else roff += c;
        lineStart = c == '\n';
    }
    return roff;
}

// Each prose constant opens with a .SH request, which roff recognises only at the start of a line.
// Every part written before one must therefore end with a line break, as the helpers and the
// constants do.
void WriteManPage(const CLI::App& app, std::ostream& out) {
    out << ".TH BOLTSQUAD 6 \"" << BOLTSQUAD_RELEASE_DATE << "\" \"boltsquad " << BOLTSQUAD_VERSION
        << "\" \"Games\"\n"
        // Options and paths are not broken across lines.
        << ".nh\n"
        << ".SH NAME\nboltsquad \\- build a squad of fighter robots, merge them, and battle waves of "
           "enemies\n"
        << ".SH SYNOPSIS\n";
    WriteSynopsis(app, out);
    out << Description << ".SH OPTIONS\n";
    for (const CLI::Option* o : ListedOptions(app)) WriteOption(*o, out);
    out << ".SH COMMANDS\n";
    for (const CLI::App* c : ListedCommands(app)) WriteCommand(*c, out);
    out << Controls << Files << Environment << ExitStatus << Examples;
}

}  // namespace boltsquad
