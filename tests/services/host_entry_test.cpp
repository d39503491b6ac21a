/*
 * Checks what happens to an exception that reaches the boundary to the host. Depending on the
 * handling it becomes an error report naming the entry, or it ends the program; guardHostEntry
 * runs a body and applies the handling fixed for the build.
 */
#include "rotavist/core/services/host_entry.h"

#include "fakes/core_fixture.h"

#include <stdexcept>

namespace rotavist {
namespace {

using testing::CoreTest;

using HostEntryGuard = CoreTest;

// Takes the failure by value so that the exception pointer holds its exact type, without a throw
// in the test.
std::exception_ptr escaped(auto failure) {
    return std::make_exception_ptr(failure);
}

TEST_F(HostEntryGuard, ReportedEscapeNamesTheEntryAndKeepsTheFailure) {
    handleEscape(component, "show", escaped(Failure(err::kOverflow, "Overflow", "VB")),
                 EscapeHandling::Report);
    handleEscape(component, "resize", escaped(std::runtime_error("vector too long")),
                 EscapeHandling::Report);
    handleEscape(component, "raiseEvent", escaped(42), EscapeHandling::Report);

    expectReport(6, "Overflow", "VB", "show", true);
    // Only a Failure brings its own number and source. Other exceptions get 51 and the module
    // name, with what() as text where there is one; the int 42 has none.
    expectReport(51, "vector too long", "Rotavist", "resize", false);
    expectReport(51, "Unknown failure", "Rotavist", "raiseEvent", false);
}

// The death check runs the call in a child process, so the test program itself survives.
TEST_F(HostEntryGuard, StoppingEscapeEndsTheProgramWithTheEntryAndTheText) {
    EXPECT_DEATH(handleEscape(component, "show", escaped(std::runtime_error("vector too long")),
                              EscapeHandling::Stop),
                 "escaped the host entry show: vector too long");
}

TEST_F(HostEntryGuard, GuardHandsAnEscapeOnAsTheBuildSaysAndLetsAReturnPass) {
    int calls = 0;
    guardHostEntry(component, "show", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    if (kEscapeHandling == EscapeHandling::Stop)
        EXPECT_DEATH(guardHostEntry(component, "show", [] { throw std::runtime_error("lost"); }),
                     "escaped the host entry show: lost");
    else {
        // In a reporting build the guard must return normally here, since a further escape would
        // fail the test.
        guardHostEntry(component, "show", [] { throw std::runtime_error("lost"); });
        expectReport(51, "lost", "Rotavist", "show", true);
    }
}

} // namespace
} // namespace rotavist
