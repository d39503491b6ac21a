/*
 * Scripted acquisition objects share one line that holds their call log, failure plans and common
 * ranges. The line's factory numbers and keeps each object it makes; Open then stores the link,
 * whose range list selects what ReadRange finds on the line. Open, Close and ReadRange log first,
 * then consult their failure plan, and only then touch the object's state, so a failed call is
 * still logged.
 */
#include "fake_data_acquisition.h"

namespace rotavist::testing {

std::string FakeDataAcquisition::rangeList() const {
    // The link "T1_3d!B7,B8-C8" gives "B7,B8-C8"; a link without "!" gives an empty list.
    const auto bang = m_link.find('!');
    return bang == std::string::npos ? std::string() : m_link.substr(bang + 1);
}

void FakeDataAcquisition::Open(const std::string& link, std::int32_t mode, std::int32_t interval) {
    m_line.log("Open #" + std::to_string(m_number) + " " + link + " " + std::to_string(mode) + " " +
               std::to_string(interval));
    m_line.m_openFailures.onCall();
    // Reached only when the plan lets the call through, so a failed Open keeps the earlier link
    // and open state.
    m_link = link;
    m_open = true;
}

void FakeDataAcquisition::Close() {
    m_line.log("Close #" + std::to_string(m_number));
    m_line.m_closeFailures.onCall();
    if (!m_open)
        throw Failure(kNotOpen, "Object is not open", kSource);
    m_open = false;
}

void FakeDataAcquisition::ReadRange(std::int32_t index, Value& data, std::int32_t, std::int32_t,
                                    std::int32_t) {
    m_line.log("ReadRange #" + std::to_string(m_number) + " " + std::to_string(index));
    m_line.m_readFailures.onCall();
    if (!m_open)
        throw Failure(kNotOpen, "Object is not open", kSource);
    // A range set on the object hides the line's range for the same index.
    if (const auto own = m_ranges.find(index); own != m_ranges.end()) {
        data = own->second;
        return;
    }
    if (const Value* shared = m_line.range(rangeList(), index)) {
        data = *shared;
        return;
    }
    throw Failure(kNoData, "Nothing to read", kSource);
}

FakeDataAcquisitionLine::Factory FakeDataAcquisitionLine::factory() {
    return
        [this](
            std::shared_ptr<DataAcquisitionSink> sink) -> std::shared_ptr<DataAcquisitionObject> {
            // The number is taken before the push, so the first object gets 1.
            auto created = std::make_shared<FakeDataAcquisition>(
                *this, std::move(sink), static_cast<int>(m_objects.size()) + 1);
            m_objects.push_back(created);
            log("Create #" + std::to_string(created->number()));
            return created;
        };
}

void FakeDataAcquisitionLine::setRange(const std::string& rangeList, int index, Value range) {
    m_ranges.insert_or_assign({rangeList, index}, std::move(range));
}

void FakeDataAcquisitionLine::removeRange(const std::string& rangeList, int index) {
    m_ranges.erase({rangeList, index});
}

const Value* FakeDataAcquisitionLine::range(const std::string& rangeList, int index) const {
    const auto it = m_ranges.find({rangeList, index});
    return it == m_ranges.end() ? nullptr : &it->second;
}

FakeDataAcquisition* asFake(const std::shared_ptr<DataAcquisitionObject>& object) {
    return dynamic_cast<FakeDataAcquisition*>(object.get());
}

} // namespace rotavist::testing
