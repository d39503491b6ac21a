// The receiver of one data-acquisition object's events: it forwards OnNewData to the control
// until the control releases that object, so a released object's events never arrive.
#pragma once

#include "rotavist/core/outside/data_acquisition.h"

#include <functional>
#include <utility>

namespace rotavist {

class DataSourceSink : public DataAcquisitionSink {
public:
    explicit DataSourceSink(std::function<void()> onNewData) : m_onNewData(std::move(onNewData)) {}

    void OnNewData() override {
        if (m_onNewData)
            m_onNewData();
    }
    // After this, events are dropped.
    void detach() { m_onNewData = nullptr; }

private:
    std::function<void()> m_onNewData;
};

} // namespace rotavist
