#pragma once
// The manual page, boltsquad(6), written in roff from the command line's own options, so that the
// page and `--help` list the same options and cannot drift apart. The build writes it with the
// hidden `boltsquad --man`.
#include <ostream>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace boltsquad {

// Writes the whole page: the synopsis and every command's options from `app` (options and commands
// in no help group are left out, as `--help` leaves them out), around the game's own prose.
void WriteManPage(const CLI::App& app, std::ostream& out);

// `text` as roff prints it literally: backslashes and hyphens escaped (so an option copied from the
// page is typed with plain hyphens), and a line that would start with a dot or a quote kept from
// being read as a request.
std::string RoffText(std::string_view text);

}  // namespace boltsquad
