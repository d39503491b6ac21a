#include "rotavist/platform/acquisition/sheet.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/acquisition_source.h"
#include "rotavist/platform/acquisition/sheet_cell.h"
#include "rotavist/platform/profile/case_insensitive_path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rotavist::platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A path is shown whole: a cut one would not say which file it is.
constexpr std::size_t kWholePath = 4096;

Failure unreadable(std::int32_t number, const std::string& name, const std::string& why) {
    return Failure(number, "Sheet " + quotedText(name, kWholePath) + " cannot be read: " + why,
                   kAcquisitionSource);
}

[[noreturn]] void cannotRead(std::int32_t number, const std::string& name, const std::string& why) {
    throw unreadable(number, name, why);
}

// Where an open file is, its links resolved; empty when the system cannot say.
std::filesystem::path openedFile(int fd) {
    std::error_code error;
    auto file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? std::filesystem::path() : file;
}

std::string lineName(std::size_t line) {
    return "line " + std::to_string(line);
}

std::string fieldName(std::size_t line, std::size_t column) {
    return lineName(line) + ", " +
           (column <= static_cast<std::size_t>(kLastColumn)
                ? "column " + columnName(static_cast<int>(column))
                : "field " + std::to_string(column));
}

// A quoted field's text with each "" made one quote; most hold none and are copied whole.
std::string unescaped(std::string_view quoted) {
    std::size_t quote = quoted.find('"');
    if (quote == std::string_view::npos) {
        return std::string(quoted);
    }
    std::string text;
    text.reserve(quoted.size());
    std::size_t from = 0;
    for (; quote != std::string_view::npos; quote = quoted.find('"', from)) {
        text.append(quoted, from, quote + 1 - from);
        from = quote + 2; // past the second quote of ""
    }
    text.append(quoted, from);
    return text;
}

enum class FieldFault { None, QuoteNotClosed, TextAfterQuote };

// One field of a line, from `at`: its text, and where the next field begins.
struct Field {
    std::size_t offset = 0; // within the line, the quotes left out
    std::size_t length = 0;
    bool quoted = false;
    bool last = false; // no comma follows it
    std::size_t next = 0;
    FieldFault fault = FieldFault::None;
};

// The one place of the field rule: fields are "," apart; one that begins with a double quote
// ends at the quote that closes it ("" being a quote within), which a comma or the line's end
// must follow. A comma at the end leaves one more, empty field.
Field fieldAt(std::string_view line, std::size_t at) {
    Field field;
    if (at < line.size() && line[at] == '"') {
        std::size_t close = at + 1;
        for (;; close += 2) {
            close = line.find('"', close);
            if (close == std::string_view::npos) {
                field.fault = FieldFault::QuoteNotClosed;
                return field;
            }
            if (close + 1 >= line.size() || line[close + 1] != '"') {
                break;
            }
        }
        if (close + 1 < line.size() && line[close + 1] != ',') {
            field.fault = FieldFault::TextAfterQuote;
            return field;
        }
        field.offset = at + 1;
        field.length = close - at - 1;
        field.quoted = true;
        at = close + 1;
    } else {
        // Fields are short: a plain scan costs less here than a search call per field.
        std::size_t end = at;
        while (end < line.size() && line[end] != ',') {
            ++end;
        }
        field.offset = at;
        field.length = end - at;
        at = end;
    }
    field.last = at >= line.size();
    field.next = at + 1;
    return field;
}

// Only a field that begins with a quote can be malformed, so only lines that hold one are
// checked; every field counts, also those past ZZ.
void checkQuotes(std::string_view line, std::size_t lineNumber, const std::string& name) {
    for (std::size_t at = 0, column = 1;; ++column) {
        const Field field = fieldAt(line, at);
        if (field.fault == FieldFault::QuoteNotClosed) {
            cannotRead(err::kInvalidProcedureCall, name,
                       fieldName(lineNumber, column) + ": the quote is not closed");
        }
        if (field.fault == FieldFault::TextAfterQuote) {
            cannotRead(err::kInvalidProcedureCall, name,
                       fieldName(lineNumber, column) + ": text after the closing quote");
        }
        if (field.last) {
            return;
        }
        at = field.next;
    }
}

// The cell's value from its field (a quoted field is always text).
Value valueOf(std::string_view line, const Field& field) {
    const std::string_view raw = line.substr(field.offset, field.length);
    return field.quoted ? Value(unescaped(raw)) : sheetCellValue(raw);
}

// Calls take(column, field) for the line's fields from column first to last, as far as the
// line has them. The line was checked when the sheet was read.
template <class Take> void forFields(std::string_view line, int first, int last, Take take) {
    if (line.empty()) {
        return; // an empty line has no fields
    }
    for (std::size_t at = 0, column = 1; column <= static_cast<std::size_t>(last); ++column) {
        const Field field = fieldAt(line, at);
        if (column >= static_cast<std::size_t>(first)) {
            take(static_cast<int>(column), field);
        }
        if (field.last) {
            return;
        }
        at = field.next;
    }
}

} // namespace

Failure Sheet::tooLarge(const std::string& name) {
    return unreadable(err::kInvalidProcedureCall, name, "it is larger than 8 MiB");
}

std::size_t Sheet::lengthUpTo(std::string_view text, int lastRow) {
    if (lastRow >= kLastRow)
        return text.size();
    std::size_t lineEnds = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1))
        if (++lineEnds == static_cast<std::size_t>(lastRow))
            return at + 1;
    return text.size();
}

Sheet Sheet::parseUpTo(std::string_view text, const std::string& name, int lastRow) {
    if (text.size() > kLargestFile) {
        throw tooLarge(name);
    }
    const std::size_t end = lengthUpTo(text, lastRow);
    Sheet sheet = parse(std::string(text.substr(0, end)), name, lastRow);
    sheet.m_whole = sheet.m_whole && end == text.size();
    return sheet;
}

Sheet Sheet::parse(std::string text, const std::string& name, int lastRow) {
    const auto lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return parseLines(std::move(text), name, lastRow, lineEnds + 1);
}

Sheet Sheet::parseLines(std::string text, const std::string& name, int lastRow, std::size_t lines) {
    Sheet sheet;
    if (text.size() > kLargestFile) {
        throw tooLarge(name);
    }
    sheet.m_text = std::move(text);
    const std::string_view all(sheet.m_text);
    sheet.m_lines.reserve(std::min({lines, static_cast<std::size_t>(std::max(lastRow, 1)),
                                    static_cast<std::size_t>(kLastRow)}));
    std::size_t start =
        all.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    // The next quote: a line before it holds none.
    std::size_t quote = all.find('"', start);
    for (std::size_t lineNumber = 1; start < all.size(); ++lineNumber) {
        if (lineNumber > static_cast<std::size_t>(lastRow) && lastRow < kLastRow) {
            sheet.m_whole = false;
            break;
        }
        if (lineNumber > static_cast<std::size_t>(kLastRow)) {
            cannotRead(err::kInvalidProcedureCall, name, "it has more than 65536 lines");
        }
        std::size_t end = all.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        end = end == std::string_view::npos ? all.size() : end;
        if (end > start && all[end - 1] == '\r') {
            --end;
        }
        if (end - start > kLongestLine) {
            cannotRead(err::kInvalidProcedureCall, name,
                       lineName(lineNumber) + " is longer than 64 KiB");
        }
        if (quote < end) {
            checkQuotes(all.substr(start, end - start), lineNumber, name);
        }
        if (quote < next) {
            quote = all.find('"', next);
        }
        sheet.m_lines.push_back(
            {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)});
        start = next;
    }
    return sheet;
}

Sheet Sheet::load(const std::filesystem::path& path, int lastRow) {
    const std::string& name = path.native();
    // Not blocking: a named pipe in the sheet's place must not stop the loop.
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    const bool link = fd < 0 && errno == ELOOP;
    if (link) {
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            throw Failure(err::kFileNotFound,
                          "Sheet " + quotedText(name, kWholePath) + " not found",
                          kAcquisitionSource);
        }
        cannotRead(err::kPathFileAccessError, name, "it cannot be opened");
    }
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // A link is followed only to a file of the sheet's own folder: checked on the file opened,
    // so the link cannot be turned elsewhere between the check and the read.
    if (link && !staysBelow(path.has_parent_path() ? path.parent_path() : ".", openedFile(fd))) {
        cannotRead(err::kPathFileAccessError, name, "it is a link that leads out of its folder");
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        cannotRead(err::kPathFileAccessError, name, "it cannot be opened");
    }
    if (!S_ISREG(info.st_mode)) {
        cannotRead(err::kPathFileAccessError, name, "it is not a file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kLargestFile) {
        throw tooLarge(name);
    }
    // Chunk by chunk until line lastRow is complete or the file ends; at most one chunk past
    // the size limit, as the file may have grown since it was measured.
    // The first reads are small, as a sheet's figures lie in its first lines; they grow up to
    // 64 KiB for files read whole or with long lines.
    std::string text;
    std::size_t lineEnds = 0;
    bool ended = false;
    char chunk[64 * 1024];
    std::size_t want = 4 * 1024;
    while (text.size() <= kLargestFile &&
           (lastRow >= kLastRow || lineEnds < static_cast<std::size_t>(lastRow))) {
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            cannotRead(err::kPathFileAccessError, name, "reading it failed");
        }
        if (got == 0) {
            ended = true;
            break;
        }
        // Kept only up to the end of line lastRow: what follows in the chunk is neither
        // counted nor copied, so rows past the ranges cost nothing.
        const char* end = chunk + got;
        const char* kept = end;
        for (const char* at = chunk;
             (at = static_cast<const char*>(
                  std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr;
             ++at) {
            if (++lineEnds == static_cast<std::size_t>(lastRow) && lastRow < kLastRow) {
                kept = at + 1;
                break;
            }
        }
        text.append(chunk, static_cast<std::size_t>(kept - chunk));
        want = std::min(want * 2, sizeof chunk);
    }
    Sheet sheet = parseLines(std::move(text), name, lastRow, lineEnds + 1);
    sheet.m_whole = sheet.m_whole && ended;
    return sheet;
}

std::string_view Sheet::line(int row) const {
    const Line& line = m_lines[static_cast<std::size_t>(row - 1)];
    return std::string_view(m_text).substr(line.offset, line.length);
}

Value Sheet::cell(int column, int row) const {
    if (row < 1 || row > rowCount() || column < 1 || column > kLastColumn) {
        return Value();
    }
    const std::string_view text = line(row);
    Value value;
    forFields(text, column, column, [&](int, const Field& field) { value = valueOf(text, field); });
    return value;
}

Value Sheet::range(const CellRange& range) const {
    Value cells = Value::array(range.columns(), range.rows());
    const std::span<Value> values = cells.writableCells();
    const auto rows = static_cast<std::size_t>(range.rows());
    // Each line is split once, as far as the range's last column.
    const int lastRow = std::min(range.lastRow, rowCount());
    for (int row = std::max(range.firstRow, 1); row <= lastRow; ++row) {
        const std::string_view text = line(row);
        forFields(text, std::max(range.firstColumn, 1), std::min(range.lastColumn, kLastColumn),
                  [&](int column, const Field& field) {
                      values[static_cast<std::size_t>(column - range.firstColumn) * rows +
                             static_cast<std::size_t>(row - range.firstRow)] = valueOf(text, field);
                  });
    }
    return cells;
}

} // namespace rotavist::platform
