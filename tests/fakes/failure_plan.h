// When a recording fake fails: a plan of call numbers and the Failure each one throws.
// Usage: `plan.failCall(2, Failure(53, "File not found"))` fails the second call the fake
// receives (counted from 1 over the fake's life); `failNextCall` and `failEveryCall` likewise.
// The fake calls `onCall()` at the start of each call it counts.
#pragma once

#include "rotavist/core/base/failure.h"

#include <map>
#include <optional>

namespace rotavist::testing {

class FailurePlan {
public:
    // Fails call number n (from 1, over the fake's life) with the failure.
    void failCall(int n, Failure failure);
    // Fails the call after the ones made so far.
    void failNextCall(Failure failure);
    // Fails every call from now on until clear().
    void failEveryCall(Failure failure);
    // Forgets every planned failure; the count goes on.
    void clear();

    // Counts one call; throws the failure planned for it.
    void onCall();
    int calls() const { return m_calls; }

private:
    int m_calls = 0;
    std::map<int, Failure> m_planned;
    std::optional<Failure> m_always;
};

} // namespace rotavist::testing
