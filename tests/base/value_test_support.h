// Shared checks of the value tests: a statement must throw the platform's failure with its own
// number, description and an empty source.
#pragma once

#include "support/expect_failure.h"

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>

namespace rotavist::test {

inline std::string expectedDescription(std::int32_t number) {
    switch (number) {
    case 5:
        return "Invalid procedure call or argument";
    case 6:
        return "Overflow";
    case 9:
        return "Subscript out of range";
    case 11:
        return "Division by zero";
    case 13:
        return "Type mismatch";
    case 424:
        return "Object required";
    default:
        return "unexpected number " + std::to_string(number);
    }
}

inline void expectFailure(std::int32_t number, const std::function<void()>& statement,
                          std::source_location where = std::source_location::current()) {
    rotavist::testing::expectFailure(statement, number, expectedDescription(number), "", where);
}

} // namespace rotavist::test
