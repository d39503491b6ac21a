/*
 * Counts calls from 1 and throws on the planned ones; the count moves before the check, so a
 * failed call uses up its number.
 */
#include "failure_plan.h"

namespace rotavist::testing {

void FailurePlan::failCall(int n, Failure failure) {
    m_planned.insert_or_assign(n, std::move(failure));
}

void FailurePlan::failNextCall(Failure failure) {
    failCall(m_calls + 1, std::move(failure));
}

void FailurePlan::failEveryCall(Failure failure) {
    m_always = std::move(failure);
}

void FailurePlan::clear() {
    m_planned.clear();
    m_always.reset();
}

void FailurePlan::onCall() {
    ++m_calls;
    // A numbered failure wins over the standing one.
    if (auto it = m_planned.find(m_calls); it != m_planned.end())
        throw it->second;
    if (m_always)
        throw *m_always;
}

} // namespace rotavist::testing
