// A data-acquisition sink that counts the OnNewData it is told of and may act on each, as the
// control's handler would.
#pragma once

#include "rotavist/core/outside/data_acquisition.h"

#include <functional>
#include <memory>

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

// The sink as a data-acquisition object takes it, while the test owns it.
inline std::shared_ptr<DataAcquisitionSink> shared(CountingSink& sink) {
    return std::shared_ptr<DataAcquisitionSink>(std::shared_ptr<void>(), &sink);
}

} // namespace rotavist::testing
