#include "rotavist/platform/acquisition/sheet_data_acquisition.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/acquisition/acquisition_source.h"
#include "rotavist/platform/acquisition/file_sheet_source.h"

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
// when the source refuses it, which is the same for every link on it, else the link's.
std::string refusal(const SheetSource& sheets, const std::string& source, const Failure& failure) {
    try {
        sheets.acceptName(source);
    } catch (const Failure& refused) {
        return refused.description();
    }
    return failure.description();
}

} // namespace

SheetDataAcquisition::SheetDataAcquisition(EventLoop& loop, std::unique_ptr<SheetSource> source,
                                           std::shared_ptr<DataAcquisitionSink> sink,
                                           SheetDiagnostics* diagnostics)
    : m_loop(loop), m_source(std::move(source)), m_sink(std::move(sink)),
      m_diagnostics(diagnostics) {}

SheetDataAcquisition::SheetDataAcquisition(EventLoop& loop, SheetLocations locations,
                                           std::shared_ptr<DataAcquisitionSink> sink,
                                           SheetReading reading,
                                           std::shared_ptr<SharedSheets> sheets)
    : SheetDataAcquisition(loop,
                           std::make_unique<FileSheetSource>(loop, std::move(locations),
                                                             reading.settle, std::move(sheets)),
                           std::move(sink), reading.diagnostics) {}

SheetDataAcquisition::~SheetDataAcquisition() {
    m_source->unwatch();
    stopDiagnosing();
}

void SheetDataAcquisition::diagnose(const std::string& source) {
    stopDiagnosing();
    if (m_diagnostics != nullptr) {
        m_diagnostics->opened(source);
        m_diagnosed = source;
    }
}

void SheetDataAcquisition::stopDiagnosing() {
    if (m_diagnosed) {
        m_diagnostics->closed(*m_diagnosed);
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
    const std::chrono::milliseconds pollInterval(interval > 0 ? interval : kDefaultPollInterval);
    m_openToken = std::make_shared<int>(0);
    try {
        parsed = parseLinkText(link);
        int lastRow = 1;
        for (const CellRange& range : parsed.ranges) {
            lastRow = std::max({lastRow, range.firstRow, range.lastRow});
        }
        m_source->watch(parsed.source, lastRow, pollInterval,
                        [this, token = std::weak_ptr<int>(m_openToken)] {
                            if (!token.expired()) {
                                onSourceChange();
                            }
                        });
    } catch (const Failure& failure) {
        m_openToken.reset();
        // Counted as read by this object until it is opened again or released.
        const std::string source = sourceOf(link);
        diagnose(source);
        if (m_diagnostics != nullptr) {
            m_diagnostics->failed(source, failure.number(), refusal(*m_source, source, failure));
        }
        throw;
    }
    diagnose(parsed.source);
    m_ranges.assign(parsed.ranges.size(), Value());
    m_cellsRead = 0;
    m_link = std::move(parsed);
    m_linkText = link;
    // Also for a sheet that does not exist: its reader learns that there are no figures. A
    // pushed sheet's first state is told by its source.
    if (!m_source->pushed()) {
        announce(&EventLoop::post);
    }
}

void SheetDataAcquisition::Close() {
    if (!m_link) {
        throw Failure(err::kObjectNotSet, "The data-acquisition object is not open",
                      kAcquisitionSource);
    }
    m_source->unwatch();
    m_openToken.reset();
    m_announcePending = false;
    m_link.reset();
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

void SheetDataAcquisition::onSourceChange() {
    if (m_source->pushed()) {
        // Read as it arrived: the diagnostics hear of it now, not at the next ReadRange.
        try {
            currentSheet();
        } catch (const Failure&) {
        }
    }
    // Told in the round that heard of it, once the loop's callback has returned.
    announce(&EventLoop::afterDispatch);
}

void SheetDataAcquisition::announce(void (EventLoop::*deliver)(EventLoop::Task)) {
    if (m_announcePending) {
        return; // one event serves every change before it is delivered
    }
    m_announcePending = true;
    (m_loop.*deliver)([this, token = std::weak_ptr<int>(m_openToken)] {
        if (token.expired()) {
            return;
        }
        m_announcePending = false;
        // Held: the handler may release this object.
        const std::shared_ptr<DataAcquisitionSink> sink = m_sink;
        sink->OnNewData();
    });
}

const Sheet& SheetDataAcquisition::currentSheet() {
    const Sheet* sheet = nullptr;
    std::optional<Failure> failure;
    try {
        sheet = &m_source->read();
    } catch (const Failure& failed) {
        failure = failed;
    }
    // What this object has not seen of the sheet yet: its cells are made again, and the
    // diagnostics hear how the read went.
    if (m_source->readNumber() != m_cellsRead) {
        m_cellsRead = m_source->readNumber();
        forgetCells();
        if (m_diagnostics != nullptr) {
            if (failure) {
                m_diagnostics->failed(m_link->source, failure->number(), failure->description());
            } else {
                m_diagnostics->readable(m_link->source);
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
