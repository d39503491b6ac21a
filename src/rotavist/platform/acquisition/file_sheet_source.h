// The sheets of a line's files: a current shift's sheet in the data folder, an archived one in
// the archive folder; sources given the same shared sheets read a file they both serve once
// per change. A sheet replaced by a rename, created or removed is a change at once; one
// written in place only once its size and modification time have stayed the same for the
// settle time, so that a sheet being written is not read half.
#pragma once

#include "rotavist/platform/acquisition/shared_sheets.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/acquisition/sheet_source.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/events/file_state.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rotavist::platform {

class FileSheetSource : public SheetSource {
public:
    // The loop must outlive the source. A settle time of 0 takes a write in place at once.
    // Without shared sheets the source reads alone.
    FileSheetSource(EventLoop& loop, SheetLocations locations, std::chrono::milliseconds settle,
                    std::shared_ptr<SharedSheets> sheets = nullptr);
    ~FileSheetSource() override;
    FileSheetSource(const FileSheetSource&) = delete;
    FileSheetSource& operator=(const FileSheetSource&) = delete;

    // Throws Failure 5 for a source part that is no plain file name, and the archive folder's
    // failure for an archived shift.
    void watch(const std::string& sourcePart, int lastRow, std::chrono::milliseconds pollInterval,
               std::function<void()> changed) override;
    void unwatch() override;
    const Sheet& read() override;
    std::uint64_t readNumber() const override;
    std::string where() const override { return m_file.string(); }
    // A plain file name.
    void acceptName(const std::string& sourcePart) const override;

    // The file the source part names (valid while watched).
    const std::filesystem::path& file() const { return m_file; }

private:
    void onFileChange();
    void onSettleTick();
    void stopSettling();
    void changedTo(const FileState& state);

    EventLoop& m_loop;
    SheetLocations m_locations;
    std::chrono::milliseconds m_settle;
    std::shared_ptr<SharedSheets> m_sheets;
    std::shared_ptr<SharedSheet> m_sheet; // while watched
    std::filesystem::path m_file;
    std::function<void()> m_changed;
    EventLoop::Id m_watch = 0;
    // Held while watched; callbacks of the loop hold it weakly and do nothing once it is gone.
    std::shared_ptr<int> m_watchToken;
    FileState m_known;    // as last told
    FileState m_settling; // as the last write in place left it
    EventLoop::Id m_settleTimer = 0;
};

} // namespace rotavist::platform
