/*
 * Sheets are found by path in the folders that the locations name. Looking up a sheet's path or
 * times lets a failure pass to the caller, whereas listing the archive turns folder errors into
 * problem texts beside whatever was found.
 */
#include "rotavist/platform/line/file_sheet_sources.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/file_sheet_source.h"
#include "rotavist/platform/line/shift_sheet_times.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace rotavist::platform {

FileSheetSources::FileSheetSources(EventLoop& loop, SheetLocations locations,
                                   std::chrono::milliseconds settle)
    : m_loop(loop), m_locations(std::move(locations)), m_settle(settle) {}

std::unique_ptr<SheetSource> FileSheetSources::create() {
    // Passing the same m_sheets to the sources is what lets them share a file's reading.
    return std::make_unique<FileSheetSource>(m_loop, m_locations, m_settle, m_sheets);
}

std::string FileSheetSources::where(const std::string& sourcePart) const {
    return matchFileName(sheetPath(m_locations, sourcePart)).string();
}

ShiftTimes FileSheetSources::shiftTimes(const std::string& sheet) const {
    return readShiftTimes(sheet);
}

ArchiveContents FileSheetSources::archive() {
    ArchiveContents contents;
    std::filesystem::path folder;
    // An unusable archive folder gives an empty list with one problem, not an exception.
    try {
        folder = m_locations.archiveDir();
    } catch (const Failure& failure) {
        contents.problems.push_back("the archive folder cannot be used: " + failure.description());
        return contents;
    }
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        contents.problems.push_back("archive folder '" + folder.string() +
                                    "' cannot be read: " + error.message());
        return contents;
    }
    // The error code form of increment keeps a failing folder from throwing. The loop then ends,
    // and the entries gathered so far are still returned.
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        // A separate code keeps one entry whose type cannot be read from ending the listing; that
        // entry is passed on as not a regular file.
        std::error_code typeError;
        contents.sheets.push_back({it->path().filename().string(), it->path().string(),
                                   it->path().string(), it->is_regular_file(typeError)});
    }
    if (error)
        contents.problems.push_back("reading archive folder '" + folder.string() +
                                    "' stopped: " + error.message());
    return contents;
}

std::optional<ArchiveListing> FileSheetSources::listArchive(std::string_view, int) {
    // No value differs from an empty listing, which would say that the archive holds no shifts.
    return std::nullopt;
}

} // namespace rotavist::platform
