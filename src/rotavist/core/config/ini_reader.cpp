/*
 * Loads the lines of a sectioned text file into the reader state of the module context and answers
 * lookups by section and entry from there. OpenIni has to run first; it fills the lines and
 * lineCount, and the searches go by lineCount alone. InputIniString and InputIniBoolean both go
 * through FindeIniEintrag, which narrows the search from header to section end to entry. Line
 * numbers count from 1, so 0 can mean "not found". The work is cut into steps run by a Procedure,
 * and results start at values that read as failure or "not found".
 */
#include "rotavist/core/config/ini_reader.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/outside/text_file.h"
#include "rotavist/core/services/procedure.h"

#include <memory>

namespace rotavist {

namespace {

// Upper case in the Windows 8-bit code page (1252), as the layout file is written in it.
std::string upperCase(std::string text) {
    for (char& c : text) {
        // Letters above 0x7F would be negative in a signed char and miss the ranges. 0xE4 becomes
        // 0xC4, while 0xF7 is the division sign and stays. Each byte maps to one byte, so lengths
        // are kept, which FindeIniEintrag needs to cut off the entry name.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = static_cast<char>(byte - 0x20);
        else if (byte == 0x9A || byte == 0x9C || byte == 0x9E)
            c = static_cast<char>(byte - 0x10);
        else if (byte == 0xFF)
            c = static_cast<char>(0x9F);
    }
    return text;
}

const std::string& lineAt(const IniReaderState& state, int number) {
    // Number 0 wraps to a huge index, and at() then throws instead of reading outside the lines.
    return state.lines.at(static_cast<std::size_t>(number - 1));
}

// The line number of the section's header, 0 when there is none.
int findHeader(const IniReaderState& state, const std::string& section) {
    // The whole stored line has to match apart from case, and the first of several equal headers
    // wins.
    const std::string header = "[" + upperCase(section) + "]";
    for (int number = 1; number <= state.lineCount; ++number)
        if (upperCase(lineAt(state, number)) == header)
            return number;
    return 0;
}

// The last line of the section that starts after line `header`.
int sectionEnd(const IniReaderState& state, int header) {
    // If the next header follows directly, this returns `header` itself, and the range header +
    // 1..last that findEntry gets is empty.
    for (int number = header + 1; number <= state.lineCount; ++number)
        if (lineAt(state, number).starts_with('['))
            return number - 1;
    return state.lineCount;
}

// The line number of the entry within the lines first..last, 0 when there is none.
int findEntry(const IniReaderState& state, int first, int last, const std::string& entry) {
    // The "=" belongs to the prefix, so "Speed" does not match "SpeedMax=5", nor a line with a
    // blank before the sign. The first match wins.
    const std::string prefix = upperCase(entry) + "=";
    for (int number = first; number <= last; ++number)
        if (upperCase(lineAt(state, number).substr(0, prefix.size())) == prefix)
            return number;
    return 0;
}

Failure tooManyLines(const std::string& path) {
    return Failure(err::kSubscriptOutOfRange,
                   "File '" + path + "' has more than " +
                       std::to_string(IniReaderState::kMaxLines) + " lines; lines after " +
                       std::to_string(IniReaderState::kMaxLines) + " are ignored");
}

} // namespace

// Returns true when this call opened and read the file, false when the file is missing or the
// state was already open.
bool OpenIni(ModuleContext& context, const std::string& file, FilePath filePath,
             IfMissing ifMissing) {
    const bool resolve = filePath == FilePath::Resolve;
    const bool showMessage = ifMissing == IfMissing::ShowMessage;
    IniReaderState& state = context.iniReader();
    bool result = false;
    std::unique_ptr<TextFile> textFile;
    bool openFailed = false;
    Procedure p(context, "OpenIni");

    p([&] { state.lineCount = 0; });
    if (resolve)
        p([&] {
            const std::string path = context.pathResolver().ResolvePath(file);
            state.path = path;
        });
    else
        p([&] { state.path = file; });

    if (!state.open) {
        // The open has its own handling: a message instead of a report.
        {
            // The surrounding block ends the flagging right after the open, so that it does not
            // cover the later steps.
            const auto flagged = p.flagOnFailure(openFailed);
            p([&] {
                auto opened = context.platform().openTextFile(state.path);
                if (!opened)
                    throw standardFailure(err::kFileNotFound);
                textFile = std::move(opened);
            });
        }
        if (openFailed) {
            if (showMessage)
                p([&] { context.platform().messageBox("File '" + state.path + "' not found"); });
            // A missing file is marked open as well: later calls neither try again nor repeat the
            // message until CloseIni clears the flag.
            p([&] { state.open = true; });
            return false;
        }
        // Cleared only once a file is there. Lines of an earlier file may remain after a failed
        // open, but lineCount is 0 and hides them.
        p([&] { state.lines.clear(); });
        // A failing read ends the reading; the lines read so far are kept.
        for (bool reading = true; reading;) {
            // Cleared before the step, so a step that throws or meets the end of the file stops
            // the loop.
            reading = false;
            p([&] {
                std::string line;
                if (!textFile->readLine(line))
                    return;
                // Tested before the line is stored: a file of exactly kMaxLines lines passes, and
                // one more line raises the failure.
                if (state.lines.size() >= IniReaderState::kMaxLines)
                    throw tooManyLines(state.path);
                state.lines.push_back(std::move(line));
                // Updated with each line, so the count is right wherever the reading stops.
                // kMaxLines has to fit 16 bits for this cast.
                state.lineCount = static_cast<std::int16_t>(state.lines.size());
                reading = true;
            });
        }
        p([&] { result = true; });
    } else {
        p([&] { result = false; });
    }
    p([&] { state.open = true; });
    p([&] { textFile.reset(); });
    return result;
}

void CloseIni(ModuleContext& context) {
    IniReaderState& state = context.iniReader();
    Procedure p(context, "CloseIni");
    // Only the flag is reset. Lines and path stay, so lookups still answer until the next OpenIni.
    if (state.open)
        p([&] { state.open = false; });
}

std::string FindeIniEintrag(ModuleContext& context, const std::string& section,
                            const std::string& entry, IfMissing ifMissing) {
    const bool showMessage = ifMissing == IfMissing::ShowMessage;
    const IniReaderState& state = context.iniReader();
    std::string result;
    bool found = false;
    int header = 0;
    int last = 0;
    int line = 0;
    Procedure p(context, "FindeIniEintrag");

    p([&] { header = findHeader(state, section); });
    if (header > 0) {
        p([&] { last = sectionEnd(state, header); });
        p([&] { line = findEntry(state, header + 1, last, entry); });
    }
    if (line > 0) {
        p([&] { found = true; });
        p([&] {
            // Everything after the "=" is kept as it stands, blanks included. "Speed=" gives an
            // empty text, which the caller cannot tell from a missing entry.
            const std::string value = lineAt(state, line).substr(entry.size() + 1);
            result = value;
        });
    }
    if (!found && showMessage)
        p([&] {
            context.platform().messageBox("Section [" + section + "] or Entry '" + entry +
                                          "' in file '" + state.path + "' not found");
        });
    return result;
}

std::string InputIniString(ModuleContext& context, const std::string& section,
                           const std::string& entry, IfMissing ifMissing) {
    std::string result;
    Procedure p(context, "InputIniString");
    p([&] {
        const std::string value = FindeIniEintrag(context, section, entry, ifMissing);
        result = value;
    });
    return result;
}

bool InputIniBoolean(ModuleContext& context, const std::string& section, const std::string& entry,
                     IfMissing ifMissing) {
    bool result = false;
    Procedure p(context, "InputIniBoolean");
    p([&] {
        // Only the word TRUE, in either case, counts; "1", "yes" and a missing entry give false.
        const bool value = upperCase(FindeIniEintrag(context, section, entry, ifMissing)) == "TRUE";
        result = value;
    });
    return result;
}

} // namespace rotavist
