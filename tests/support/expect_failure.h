// The check of a refusal: the statement throws the Failure with exactly this number and
// description, and this source where one is given. A failed check names the caller's line.
#pragma once

#include "rotavist/core/base/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <source_location>
#include <string>

namespace rotavist::testing {

namespace detail {

inline void expectFailure(const std::function<void()>& statement, std::int32_t number,
                          const std::string& description, const std::optional<std::string>& source,
                          const std::source_location& where) {
    const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                                       "expected failure " + std::to_string(number));
    try {
        statement();
        ADD_FAILURE() << "no failure, expected " << number;
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), number);
        EXPECT_EQ(failure.description(), description);
        if (source) {
            EXPECT_EQ(failure.source(), *source);
        }
    }
}

} // namespace detail

inline void expectFailure(const std::function<void()>& statement, std::int32_t number,
                          const std::string& description, const std::string& source,
                          std::source_location where = std::source_location::current()) {
    detail::expectFailure(statement, number, description, source, where);
}

// Where the test does not look at the source.
inline void expectFailure(const std::function<void()>& statement, std::int32_t number,
                          const std::string& description,
                          std::source_location where = std::source_location::current()) {
    detail::expectFailure(statement, number, description, std::nullopt, where);
}

} // namespace rotavist::testing
