// One read per change for every object that shows the same sheet. The shift data and the
// production data of a shift are two objects on one file; each change notifies both, and the
// first that reads after it reads for both. A sheet is read only as far as the last row any of
// its readers names.
#pragma once

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/sheet.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rotavist::platform {

class SharedSheet {
public:
    explicit SharedSheet(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::filesystem::path& file() const { return m_file; }
    // A reader names the last row of its ranges; every read goes as far as the last row any
    // reader named.
    void want(int lastRow) { m_wanted = std::max(m_wanted, lastRow); }
    // A change notification: the next read reads the file again.
    void changed() { m_stale = true; }
    // The sheet as read since the last change, read now when it was not, or not as far as a
    // reader wants. Throws the read's failure (kept until the next change).
    const Sheet& read();
    // Counts the reads: a reader's cells made from an earlier read are out of date.
    std::uint64_t readNumber() const { return m_reads; }

private:
    std::filesystem::path m_file;
    bool m_stale = true;
    int m_wanted = 1;
    int m_readUpTo = 0; // the last row the current read went to
    std::optional<Sheet> m_sheet;
    std::optional<Failure> m_failure;
    std::uint64_t m_reads = 0;
};

// The sheets open on a line, by file. An entry lives as long as an object holds it: only while
// some object watches its file does every change reach it.
class SharedSheets {
public:
    std::shared_ptr<SharedSheet> use(const std::filesystem::path& file);

private:
    std::map<std::string, std::weak_ptr<SharedSheet>> m_sheets;
};

} // namespace rotavist::platform
