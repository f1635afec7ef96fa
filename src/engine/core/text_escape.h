#pragma once
// Text from files and scripts on its way to a terminal, a log file or JSON.
#include <string>
#include <string_view>

namespace boltsquad {

// The text with control bytes (a newline, a terminal's escape codes, C1 controls) and bytes that
// are not UTF-8 written as \xNN, so that it can go to a terminal, a log line or a JSON string as
// it is: it is valid UTF-8, one line, and moves no cursor.
std::string EscapeText(std::string_view text);

// Whether EscapeText would leave the text as it is.
bool IsPlainText(std::string_view text);

}  // namespace boltsquad
