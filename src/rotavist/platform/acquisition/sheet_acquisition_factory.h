// Makes the line's data-acquisition objects: each reads its sheets from the same locations and
// raises its events through the same loop.
#pragma once

#include "rotavist/core/outside/data_acquisition.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/events/event_loop.h"

#include <memory>

namespace rotavist::platform {

class SheetAcquisitionFactory {
public:
    // The loop must outlive the factory and every object it makes.
    SheetAcquisitionFactory(EventLoop& loop, SheetLocations locations, SheetReading reading = {});

    // A new object, not open; never throws but for lack of memory.
    std::shared_ptr<DataAcquisitionObject> create(std::shared_ptr<DataAcquisitionSink> sink);

    const SheetLocations& locations() const { return m_locations; }

private:
    EventLoop& m_loop;
    SheetLocations m_locations;
    SheetReading m_reading;
    // Shared by every object made, so objects on one sheet read it once per change.
    std::shared_ptr<SharedSheets> m_sheets = std::make_shared<SharedSheets>();
};

} // namespace rotavist::platform
