// What the acquisition tests share: the data-acquisition objects name their library as the
// source of every refusal.
#pragma once

#include "rotavist/platform/acquisition/shared_sheets.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/events/event_loop.h"
#include "support/expect_failure.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>

namespace rotavist::testing {

inline void expectAcquisitionFailure(const std::function<void()>& statement, std::int32_t number,
                                     const std::string& description,
                                     std::source_location where = std::source_location::current()) {
    expectFailure(statement, number, description, "MevoxLib", where);
}

// Objects on a line's files that share their reads of a sheet, as the line's file sources make
// them.
class SheetObjects {
public:
    SheetObjects(platform::EventLoop& loop, platform::SheetLocations locations)
        : m_loop(loop), m_locations(std::move(locations)) {}

    std::shared_ptr<DataAcquisitionObject> create(std::shared_ptr<DataAcquisitionSink> sink) {
        return std::make_shared<platform::SheetDataAcquisition>(
            m_loop, m_locations, std::move(sink), platform::SheetReading{}, m_sheets);
    }

private:
    platform::EventLoop& m_loop;
    platform::SheetLocations m_locations;
    std::shared_ptr<platform::SharedSheets> m_sheets = std::make_shared<platform::SharedSheets>();
};

} // namespace rotavist::testing
