// What a command run by a service manager tells it: one line per event on standard error,
// starting with the systemd journal's priority ("<3>" error, "<4>" warning, "<6>" info), so
// `journalctl -u` shows each at its level.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace rotavist::platform {

enum class Priority { Error = 3, Warning = 4, Info = 6 };

// "<N>" for the priority.
std::string journalPrefix(Priority priority);
// The prefix, then the text as one line: line breaks and other control characters become
// blanks, and a text over 4000 bytes is cut there.
std::string journalLine(Priority priority, std::string_view text);
void writeJournal(std::ostream& out, Priority priority, std::string_view text);

} // namespace rotavist::platform
