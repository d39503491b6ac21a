// A data-acquisition object of the maker's data library: opened on a link text, it raises
// OnNewData on the host's UI thread whenever its ranges can be read.
#pragma once

#include "rotavist/core/base/value.h"

#include <cstdint>
#include <string>

namespace rotavist {

// Receives the object's events. The object shares the sink: an object released while someone
// else still holds it keeps a sink to raise its events to, which its control has detached.
class DataAcquisitionSink {
public:
    virtual ~DataAcquisitionSink() = default;
    virtual void OnNewData() = 0;
};

class DataAcquisitionObject {
public:
    virtual ~DataAcquisitionObject() = default;
    // Starts serving the ranges of the link ("source!B7,B8-C8"); throws Failure when the link
    // is malformed or its source cannot be served. Never raises OnNewData from inside Open.
    virtual void Open(const std::string& link, std::int32_t mode, std::int32_t interval) = 0;
    // Stops serving; no event arrives afterwards. Throws when the object is not open.
    virtual void Close() = 0;
    // data = range `index` of the link as a 2-D array (column, row) from 0; throws Failure
    // when there is nothing to read.
    virtual void ReadRange(std::int32_t index, Value& data, std::int32_t a, std::int32_t b,
                           std::int32_t c) = 0;
};

} // namespace rotavist
