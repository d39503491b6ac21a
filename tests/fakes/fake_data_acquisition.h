// Recording fake of the data-acquisition objects. A FakeDataAcquisitionLine hands out
// FakeDataAcquisitions through factory() (for FakePlatformServices::setDataAcquisitionFactory)
// and keeps every one it made, so a released object can still raise its event. The line logs
// in calls(), in order: "Create #1", "Open #1 T1_3d!B7,B8-C8 0 5000", "Close #1",
// "ReadRange #2 0" (objects numbered from 1 in creation order). Ranges are scripted per range
// list ("B7,B8-C8") and index on the line, or per object; a range not scripted fails the read
// with kNoData. openFailures() / closeFailures() / readFailures() fail the Nth call of that
// method over all objects (creation fails through FakePlatformServices' plan).
#pragma once

#include "failure_plan.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/base/value.h"
#include "rotavist/core/outside/data_acquisition.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rotavist::testing {

class FakeDataAcquisitionLine;

class FakeDataAcquisition : public DataAcquisitionObject {
public:
    static constexpr std::int32_t kNoData = 1001;
    static constexpr std::int32_t kNotOpen = 1002;
    static constexpr const char* kSource = "FakeDataAcquisition";

    FakeDataAcquisition(FakeDataAcquisitionLine& line, std::shared_ptr<DataAcquisitionSink> sink,
                        int number)
        : m_line(line), m_sink(std::move(sink)), m_number(number) {}

    int number() const { return m_number; }
    bool isOpen() const { return m_open; }
    // The link of the last accepted Open, or empty.
    const std::string& link() const { return m_link; }
    // The part of the link after "!".
    std::string rangeList() const;

    // A range this object serves instead of the line's.
    void setRange(int index, Value range) { m_ranges[index] = std::move(range); }

    // Raises OnNewData on the sink the object was created with, open or not.
    void raiseNewData() { m_sink->OnNewData(); }

    // Close and ReadRange throw kNotOpen "Object is not open" when the object is not open;
    // ReadRange throws kNoData "Nothing to read" for a range not scripted.
    void Open(const std::string& link, std::int32_t mode, std::int32_t interval) override;
    void Close() override;
    void ReadRange(std::int32_t index, Value& data, std::int32_t a, std::int32_t b,
                   std::int32_t c) override;

private:
    FakeDataAcquisitionLine& m_line;
    std::shared_ptr<DataAcquisitionSink> m_sink;
    int m_number;
    bool m_open = false;
    std::string m_link;
    std::map<int, Value> m_ranges;
};

class FakeDataAcquisitionLine {
public:
    using Factory =
        std::function<std::shared_ptr<DataAcquisitionObject>(std::shared_ptr<DataAcquisitionSink>)>;

    // Creates a FakeDataAcquisition on this line; the line must outlive the factory's use.
    Factory factory();

    // Served to every object opened on a link with this range list ("D13-E22").
    void setRange(const std::string& rangeList, int index, Value range);
    void removeRange(const std::string& rangeList, int index);
    // The scripted range, or nullptr.
    const Value* range(const std::string& rangeList, int index) const;

    const std::vector<std::shared_ptr<FakeDataAcquisition>>& objects() const { return m_objects; }
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    FailurePlan& openFailures() { return m_openFailures; }
    FailurePlan& closeFailures() { return m_closeFailures; }
    FailurePlan& readFailures() { return m_readFailures; }

private:
    friend class FakeDataAcquisition;
    void log(std::string entry) { m_calls.push_back(std::move(entry)); }

    std::map<std::pair<std::string, int>, Value> m_ranges;
    std::vector<std::shared_ptr<FakeDataAcquisition>> m_objects;
    std::vector<std::string> m_calls;
    FailurePlan m_openFailures;
    FailurePlan m_closeFailures;
    FailurePlan m_readFailures;
};

// The fake behind a held reference, or null when it is none or another object.
FakeDataAcquisition* asFake(const std::shared_ptr<DataAcquisitionObject>& object);

} // namespace rotavist::testing
