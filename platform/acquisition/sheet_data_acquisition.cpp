#include "rotavist/platform/acquisition/sheet_data_acquisition.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/acquisition_source.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace rotavist::platform {
namespace {

// The source part of a link that could not be parsed, for its diagnostic.
std::string sourceOf(const std::string& link) {
    return link.substr(0, std::min(link.rfind('!'), link.size()));
}

// Why the sheet of a link that failed to open cannot be read: the source part's own fault
// when it has one, which is the same for every link on it, else the link's.
std::string refusal(const std::string& source, const Failure& failure) {
    try {
        checkPlainFileName(source, "Source part " + quotedText(source));
    } catch (const Failure& refused) {
        return refused.description();
    }
    return failure.description();
}

} // namespace

SheetDataAcquisition::SheetDataAcquisition(EventLoop& loop, SheetLocations locations,
                                           std::shared_ptr<DataAcquisitionSink> sink,
                                           SheetReading reading,
                                           std::shared_ptr<SharedSheets> sheets)
    : m_loop(loop), m_locations(std::move(locations)), m_sink(std::move(sink)),
      m_sheets(sheets ? std::move(sheets) : std::make_shared<SharedSheets>()), m_reading(reading) {}

SheetDataAcquisition::~SheetDataAcquisition() {
    stopSettling();
    if (m_watch != 0) {
        m_loop.unwatch(m_watch);
    }
    stopDiagnosing();
}

void SheetDataAcquisition::diagnose(const std::string& source) {
    stopDiagnosing();
    if (m_reading.diagnostics != nullptr) {
        m_reading.diagnostics->opened(source);
        m_diagnosed = source;
    }
}

void SheetDataAcquisition::stopDiagnosing() {
    if (m_diagnosed) {
        m_reading.diagnostics->closed(*m_diagnosed);
        m_diagnosed.reset();
    }
}

void SheetDataAcquisition::Open(const std::string& link, std::int32_t /*mode*/,
                                std::int32_t interval) {
    if (m_link) {
        throw Failure(err::kInvalidProcedureCall,
                      "The data-acquisition object is open already (on " + quotedText(m_linkText) +
                          "); close it before opening " + quotedText(link),
                      kAcquisitionSource);
    }
    LinkText parsed;
    std::filesystem::path file;
    try {
        parsed = parseLinkText(link);
        file = matchFileName(sheetPath(m_locations, parsed.source));
    } catch (const Failure& failure) {
        // Counted as read by this object until it is opened again or released.
        const std::string source = sourceOf(link);
        diagnose(source);
        if (m_reading.diagnostics != nullptr) {
            m_reading.diagnostics->failed(source, failure.number(), refusal(source, failure));
        }
        throw;
    }
    diagnose(parsed.source);
    const std::chrono::milliseconds pollInterval(interval > 0 ? interval : kDefaultPollInterval);

    m_openToken = std::make_shared<int>(0);
    m_watch = m_loop.watchFile(
        file.string(),
        [this, token = std::weak_ptr<int>(m_openToken)] {
            if (!token.expired()) {
                onFileChange();
            }
        },
        pollInterval);
    m_sheet = m_sheets->use(file);
    for (const CellRange& range : parsed.ranges) {
        m_sheet->want(std::max(range.firstRow, range.lastRow));
    }
    m_ranges.assign(parsed.ranges.size(), Value());
    m_cellsRead = 0;
    m_link = std::move(parsed);
    m_linkText = link;
    m_file = file;
    m_known = fileStateOf(m_file.string());
    // Also for a sheet that does not exist: its reader learns that there are no figures.
    announce();
}

void SheetDataAcquisition::Close() {
    if (!m_link) {
        throw Failure(err::kObjectNotSet, "The data-acquisition object is not open",
                      kAcquisitionSource);
    }
    stopSettling();
    m_loop.unwatch(m_watch);
    m_watch = 0;
    m_openToken.reset();
    m_announcePending = false;
    m_link.reset();
    m_sheet.reset();
    m_ranges.clear();
    stopDiagnosing();
}

void SheetDataAcquisition::ReadRange(std::int32_t index, Value& data, std::int32_t /*a*/,
                                     std::int32_t /*b*/, std::int32_t /*c*/) {
    if (!m_link) {
        throw Failure(err::kObjectNotSet, "The data-acquisition object is not open",
                      kAcquisitionSource);
    }
    const auto& ranges = m_link->ranges;
    if (index < 0 || static_cast<std::size_t>(index) >= ranges.size()) {
        throw Failure(err::kSubscriptOutOfRange,
                      "Range " + std::to_string(index) + " is not in link text " +
                          quotedText(m_linkText) + ", which has " + std::to_string(ranges.size()) +
                          " range(s) from 0",
                      kAcquisitionSource);
    }
    const Sheet& sheet = currentSheet();
    // Arrays are shared until written, so every reader of this sheet gets the same cells.
    Value& cells = m_ranges[static_cast<std::size_t>(index)];
    if (cells.isEmpty()) {
        cells = sheet.range(ranges[static_cast<std::size_t>(index)]);
    }
    data = cells;
}

void SheetDataAcquisition::onFileChange() {
    const FileState state = fileStateOf(m_file.string());
    const bool inPlace = state.exists && m_known.exists && state.device == m_known.device &&
                         state.inode == m_known.inode;
    if (!inPlace || m_reading.settle.count() <= 0) {
        // A rename or a removal is whole at once; a sheet that vanished is announced too, since
        // what was shown from it is gone.
        announceChange(state);
        return;
    }
    if (state == m_known && m_settleTimer == 0) {
        return; // nothing that can be read has changed
    }
    // Written in place: read once it has stayed as it is for the settle time.
    stopSettling();
    m_settling = state;
    m_settleTimer =
        m_loop.startTimer(m_reading.settle, [this, token = std::weak_ptr<int>(m_openToken)] {
            if (!token.expired()) {
                onSettleTick();
            }
        });
}

void SheetDataAcquisition::onSettleTick() {
    const FileState state = fileStateOf(m_file.string());
    if (state == m_settling) {
        announceChange(state);
        return;
    }
    m_settling = state; // still being written: wait another settle time
    if (!(state.exists && state.inode == m_known.inode && state.device == m_known.device)) {
        announceChange(state);
    }
}

void SheetDataAcquisition::stopSettling() {
    if (m_settleTimer != 0) {
        m_loop.stopTimer(m_settleTimer);
        m_settleTimer = 0;
    }
}

void SheetDataAcquisition::announceChange(const FileState& state) {
    stopSettling();
    m_known = state;
    m_sheet->changed();
    announce();
}

void SheetDataAcquisition::announce() {
    if (m_announcePending) {
        return; // one event serves every change before it is delivered
    }
    m_announcePending = true;
    m_loop.post([this, token = std::weak_ptr<int>(m_openToken)] {
        if (token.expired()) {
            return;
        }
        m_announcePending = false;
        m_sink->OnNewData();
    });
}

const Sheet& SheetDataAcquisition::currentSheet() {
    const Sheet* sheet = nullptr;
    std::optional<Failure> failure;
    try {
        sheet = &m_sheet->read();
    } catch (const Failure& failed) {
        failure = failed;
    }
    // What this object has not seen of the sheet yet: its cells are made again, and the
    // diagnostics hear how the read went.
    if (m_sheet->readNumber() != m_cellsRead) {
        m_cellsRead = m_sheet->readNumber();
        forgetCells();
        if (m_reading.diagnostics != nullptr) {
            if (failure) {
                m_reading.diagnostics->failed(m_link->source, failure->number(),
                                              failure->description());
            } else {
                m_reading.diagnostics->readable(m_link->source);
            }
        }
    }
    if (failure) {
        throw *failure;
    }
    return *sheet;
}

void SheetDataAcquisition::forgetCells() {
    std::fill(m_ranges.begin(), m_ranges.end(), Value());
}

} // namespace rotavist::platform
