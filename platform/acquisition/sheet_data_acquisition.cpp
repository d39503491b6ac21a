#include "rotavist/platform/acquisition/sheet_data_acquisition.h"

#include "rotavist/core/common/failure.h"
#include "rotavist/platform/acquisition/acquisition_source.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace rotavist::platform {

SheetDataAcquisition::SheetDataAcquisition(EventLoop& loop, SheetLocations locations,
                                           DataAcquisitionSink& sink)
    : m_loop(loop), m_locations(std::move(locations)), m_sink(sink) {}

SheetDataAcquisition::~SheetDataAcquisition() {
    if (m_watch != 0) {
        m_loop.unwatch(m_watch);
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
    LinkText parsed = parseLinkText(link);
    const std::filesystem::path file = matchFileName(sheetPath(m_locations, parsed.source));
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
    m_ranges.assign(parsed.ranges.size(), Value());
    m_link = std::move(parsed);
    m_linkText = link;
    m_file = file;
    m_stale = true;
    m_sheet.reset();
    m_readFailure.reset();
    // Also for a sheet that does not exist: its reader learns that there are no figures.
    announce();
}

void SheetDataAcquisition::Close() {
    if (!m_link) {
        throw Failure(err::kObjectNotSet, "The data-acquisition object is not open",
                      kAcquisitionSource);
    }
    m_loop.unwatch(m_watch);
    m_watch = 0;
    m_openToken.reset();
    m_announcePending = false;
    m_link.reset();
    m_sheet.reset();
    m_ranges.clear();
    m_readFailure.reset();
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
    m_stale = true;
    // A sheet that vanished is announced too: what was shown from it is gone.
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
        m_sink.OnNewData();
    });
}

const Sheet& SheetDataAcquisition::currentSheet() {
    if (m_stale) {
        m_stale = false;
        m_sheet.reset();
        std::fill(m_ranges.begin(), m_ranges.end(), Value());
        m_readFailure.reset();
        try {
            m_sheet = Sheet::load(m_file);
        } catch (const Failure& failure) {
            m_readFailure = failure;
        }
    }
    if (m_readFailure) {
        throw *m_readFailure;
    }
    return *m_sheet;
}

} // namespace rotavist::platform
