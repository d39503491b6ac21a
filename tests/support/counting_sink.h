// A data-acquisition sink that counts the OnNewData it is told of and may act on each, as the
// control's handler would.
#pragma once

#include "rotavist/core/outside/data_acquisition.h"

#include <functional>

namespace rotavist::testing {

class CountingSink : public DataAcquisitionSink {
public:
    void OnNewData() override {
        ++events;
        if (onEvent)
            onEvent();
    }

    long events = 0;
    std::function<void()> onEvent;
};

} // namespace rotavist::testing
