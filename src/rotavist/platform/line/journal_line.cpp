/*
 * Builds a journal entry as a priority prefix and one flattened line, and flushes each entry as it
 * is written, so it does not wait in the stream's buffer.
 */
#include "rotavist/platform/line/journal_line.h"

#include <ostream>

namespace rotavist::platform {
namespace {

constexpr std::size_t kMaxText = 4000; // well under the journal's line limit

} // namespace

std::string journalPrefix(Priority priority) {
    return "<" + std::to_string(static_cast<int>(priority)) + ">";
}

std::string journalLine(Priority priority, std::string_view text) {
    std::string line = journalPrefix(priority);
    for (const char c : text.substr(0, kMaxText)) {
        const auto byte = static_cast<unsigned char>(c);
        // Compared as unsigned, so bytes from 0x80 up, such as those of UTF-8 letters, pass
        // unchanged.
        line += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return line;
}

void writeJournal(std::ostream& out, Priority priority, std::string_view text) {
    out << journalLine(priority, text) << '\n' << std::flush;
}

} // namespace rotavist::platform
