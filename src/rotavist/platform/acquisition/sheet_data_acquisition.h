// The data-acquisition object of the line: serves the ranges of a link text from the sheet its
// source gives (by default the line's sheet files, file_sheet_source.h; a broker's,
// broker_sheet_source.h) and raises OnNewData through the event loop once after Open (for a
// pushed sheet once its source knows its first state), whether or not the sheet exists, and
// whenever the source tells of a change. Why a sheet cannot be read goes to the line's sheet
// diagnostics.
#pragma once

#include "rotavist/core/base/failure.h"
#include "rotavist/core/outside/data_acquisition.h"
#include "rotavist/platform/acquisition/link_text.h"
#include "rotavist/platform/acquisition/shared_sheets.h"
#include "rotavist/platform/acquisition/sheet.h"
#include "rotavist/platform/acquisition/sheet_diagnostics.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/acquisition/sheet_source.h"
#include "rotavist/platform/events/event_loop.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

// How the objects of a line read their sheets.
struct SheetReading {
    static constexpr std::chrono::milliseconds kDefaultSettle{150};
    // 0 announces a sheet written in place at once.
    std::chrono::milliseconds settle = kDefaultSettle;
    // Told why a sheet cannot be read; none when null. Must outlive the objects.
    SheetDiagnostics* diagnostics = nullptr;
};

class SheetDataAcquisition : public DataAcquisitionObject {
public:
    static constexpr std::int32_t kDefaultPollInterval = 5000;

    // Serves the sheets of the source. The loop and the diagnostics (none when null) must
    // outlive the object.
    SheetDataAcquisition(EventLoop& loop, std::unique_ptr<SheetSource> source,
                         std::shared_ptr<DataAcquisitionSink> sink,
                         SheetDiagnostics* diagnostics = nullptr);
    // Serves the line's sheet files at the locations. Objects given the same sheets read a
    // file they both show once per change; without, the object reads alone.
    SheetDataAcquisition(EventLoop& loop, SheetLocations locations,
                         std::shared_ptr<DataAcquisitionSink> sink, SheetReading reading = {},
                         std::shared_ptr<SharedSheets> sheets = nullptr);
    ~SheetDataAcquisition() override;
    SheetDataAcquisition(const SheetDataAcquisition&) = delete;
    SheetDataAcquisition& operator=(const SheetDataAcquisition&) = delete;

    // Parses the link and watches its sheet; interval (ms, 5000 when not positive) is the poll
    // interval where change notification is missing, mode is not used. OnNewData follows on the
    // loop, also when the sheet is missing (ReadRange then fails with 53). Throws Failure 5 for a
    // malformed link or a source part the source cannot serve (for files: no plain file name),
    // 5 when the object is open already.
    void Open(const std::string& link, std::int32_t mode, std::int32_t interval) override;
    // Throws Failure 91 when the object is not open.
    void Close() override;
    // data = the cells of range `index` of the link; the sheet is read at the first ReadRange
    // after a change announced by any object on it, as far as the last row any of them names,
    // and kept until the next change; each range's cells are made once from it (data shares
    // them until written). a, b and c are not used. Throws Failure 91 when
    // the object is not open, 9 for an index the link lacks, and the sheet's failure (53 when it
    // does not exist, 5 or 75 when it cannot be read). data is left as it was on a failure.
    void ReadRange(std::int32_t index, Value& data, std::int32_t a, std::int32_t b,
                   std::int32_t c) override;

    // Where the source part's sheet is (valid while open): its file, for the line's files; its
    // topic, for a broker's.
    std::filesystem::path sheetFile() const { return m_source->where(); }

private:
    void onSourceChange();
    // An Open's event is posted, so that a handler that opens again each time cannot hold
    // the loop; a change's is told after the callback that heard of it.
    void announce(void (EventLoop::*deliver)(EventLoop::Task));
    const Sheet& currentSheet();
    void forgetCells();
    // The source part the diagnostics count this object as a reader of, from Open to Close.
    void diagnose(const std::string& source);
    void stopDiagnosing();

    EventLoop& m_loop;
    std::unique_ptr<SheetSource> m_source;
    std::shared_ptr<DataAcquisitionSink> m_sink;
    SheetDiagnostics* m_diagnostics;
    std::optional<LinkText> m_link;
    std::string m_linkText;
    // Held while open; tasks posted for this opening hold it weakly and do nothing once it is
    // gone, so no event arrives after Close or destruction.
    std::shared_ptr<int> m_openToken;
    bool m_announcePending = false;
    // The cells of each range of the link, made at their first read from the source's read
    // m_cellsRead (empty until then).
    std::vector<Value> m_ranges;
    std::uint64_t m_cellsRead = 0;
    std::optional<std::string> m_diagnosed;
};

} // namespace rotavist::platform
