// What the acquisition tests share: the data-acquisition objects name their library as the
// source of every refusal.
#pragma once

#include "support/expect_failure.h"

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>

namespace rotavist::testing {

inline void expectAcquisitionFailure(const std::function<void()>& statement, std::int32_t number,
                                     const std::string& description,
                                     std::source_location where = std::source_location::current()) {
    expectFailure(statement, number, description, "MevoxLib", where);
}

} // namespace rotavist::testing
