// Shared checks of the value tests: a statement must throw the platform's failure with its own
// number, description and an empty source.
#pragma once

#include "common/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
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

template <typename Statement> void expectFailure(std::int32_t number, Statement&& statement) {
    try {
        statement();
        ADD_FAILURE() << "no failure, expected " << number;
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), number);
        EXPECT_EQ(failure.description(), expectedDescription(number));
        EXPECT_EQ(failure.source(), "");
    }
}

} // namespace rotavist::test
