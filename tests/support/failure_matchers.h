// gmock matchers for a Failure's number, text and source. Each takes a value or a matcher and
// composes with AllOf and Not, so a table of cases can say what it expects of each failure:
//   EXPECT_THAT(failure, IsFailure(err::kOverflow, "Overflow"));
//   EXPECT_THAT([&] { call(); }, ThrowsFailure(FailureText(HasSubstr("takes 1"))));
#pragma once

#include "rotavist/core/base/failure.h"

#include <gmock/gmock.h>

#include <utility>

namespace rotavist::testing {

template <class M>::testing::Matcher<const Failure&> FailureNumber(M&& number) {
    return ::testing::Property("number", &Failure::number, std::forward<M>(number));
}

template <class M>::testing::Matcher<const Failure&> FailureText(M&& description) {
    return ::testing::Property("description", &Failure::description, std::forward<M>(description));
}

template <class M>::testing::Matcher<const Failure&> FailureSource(M&& source) {
    return ::testing::Property("source", &Failure::source, std::forward<M>(source));
}

template <class N, class D>::testing::Matcher<const Failure&> IsFailure(N&& number, D&& text) {
    return ::testing::AllOf(FailureNumber(std::forward<N>(number)),
                            FailureText(std::forward<D>(text)));
}

template <class N, class D, class S>
::testing::Matcher<const Failure&> IsFailure(N&& number, D&& text, S&& source) {
    return ::testing::AllOf(FailureNumber(std::forward<N>(number)),
                            FailureText(std::forward<D>(text)),
                            FailureSource(std::forward<S>(source)));
}

// A statement (a callable) that throws a Failure the matcher accepts.
template <class M> auto ThrowsFailure(M&& failure) {
    return ::testing::Throws<Failure>(::testing::Matcher<const Failure&>(std::forward<M>(failure)));
}

} // namespace rotavist::testing
