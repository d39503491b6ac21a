/*
 * Builds sheet readers that share one set of sheets: create passes on the stored loop, settings
 * and a copy of the locations.
 */
#include "rotavist/platform/acquisition/sheet_acquisition_factory.h"

#include "rotavist/platform/acquisition/sheet_data_acquisition.h"

#include <utility>

namespace rotavist::platform {

SheetAcquisitionFactory::SheetAcquisitionFactory(EventLoop& loop, SheetLocations locations,
                                                 SheetReading reading)
    : m_loop(loop), m_locations(std::move(locations)), m_reading(reading) {}

std::shared_ptr<DataAcquisitionObject>
SheetAcquisitionFactory::create(std::shared_ptr<DataAcquisitionSink> sink) {
    // The sink is moved because the new object keeps it; m_sheets is passed as a shared pointer,
    // so it may outlive the factory.
    return std::make_shared<SheetDataAcquisition>(m_loop, m_locations, std::move(sink), m_reading,
                                                  m_sheets);
}

} // namespace rotavist::platform
