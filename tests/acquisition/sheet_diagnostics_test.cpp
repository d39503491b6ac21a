/*
 * Drives a SheetDiagnostics through the life of a sheet and checks its two outputs against each
 * other: the entries passed to its callback, and the list returned by current(). The callback
 * tells about changes of state, while current() gives the failures of sheets that are still open.
 * The fixture gathers the callback's entries in a vector, so a test can count them after each step
 * and see that a repeated report adds none.
 */
#include "rotavist/platform/acquisition/sheet_diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

struct Logged {
    SheetDiagnostic diagnostic;
    bool readable;
    bool operator==(const Logged&) const = default;
};

class SheetDiagnosticsTest : public ::testing::Test {
protected:
    std::vector<Logged> logged;
    // The callback writes to logged, which is declared first so that it exists before diagnostics
    // and outlives it. The "/line" given here is cut from messages: '/line/data/VRX1_5d.csv' is
    // expected as 'data/VRX1_5d.csv'.
    SheetDiagnostics diagnostics{"/line", [this](const SheetDiagnostic& d, bool readable) {
                                     logged.push_back({d, readable});
                                 }};
};

TEST_F(SheetDiagnosticsTest, EachChangeOfASheetsStateIsLoggedOnce) {
    diagnostics.opened("VRX1_5d");
    diagnostics.opened("VRX1_5d"); // shift data and production data read one sheet
    for (int i = 0; i < 3; ++i)
        diagnostics.failed("VRX1_5d", 53, "Sheet '/line/data/VRX1_5d.csv' not found");
    const SheetDiagnostic missing{"VRX1_5d", "Sheet 'data/VRX1_5d.csv' not found", 53};
    EXPECT_EQ(diagnostics.current(), std::vector<SheetDiagnostic>{missing});

    // A different failure is a change too, even with no readable() in between: number 53 becomes 5
    // and a second entry is logged.
    diagnostics.failed("VRX1_5d", 5,
                       "Sheet '/line/data/VRX1_5d.csv' cannot be read: line 3 is "
                       "longer than 64 KiB");
    diagnostics.readable("VRX1_5d");
    diagnostics.readable("VRX1_5d");
    EXPECT_TRUE(diagnostics.current().empty());

    const std::vector<Logged> expected = {
        {missing, false},
        {{"VRX1_5d", "Sheet 'data/VRX1_5d.csv' cannot be read: line 3 is longer than 64 KiB", 5},
         false},
        {{"VRX1_5d",
          "Readable again (was: Sheet 'data/VRX1_5d.csv' cannot be read: line 3 is longer than "
          "64 KiB)",
          0},
         true},
    };
    EXPECT_EQ(logged, expected);
}

TEST_F(SheetDiagnosticsTest, OnlySheetsInUseAreCurrentAndAFailureIsRemembered) {
    diagnostics.opened("VRX1_1d");
    diagnostics.opened("VRX1_2d");
    diagnostics.opened("VRX1_2d");
    diagnostics.failed("VRX1_1d", 53, "a");
    diagnostics.failed("VRX1_2d", 53, "b");
    // Opens are counted per sheet: two opened() and one closed() leave one user, so its failure
    // stays current.
    diagnostics.closed("VRX1_2d");
    EXPECT_EQ(diagnostics.current().size(), 2u) << "one object still reads VRX1_2d";
    diagnostics.closed("VRX1_2d");
    diagnostics.closed("VRX1_1d");
    EXPECT_TRUE(diagnostics.current().empty());
    diagnostics.closed("VRX1_1d"); // closing what is not open changes nothing
    ASSERT_EQ(logged.size(), 2u);

    // A shift change back to a sheet that still fails the same way logs nothing new.
    diagnostics.opened("VRX1_1d");
    diagnostics.failed("VRX1_1d", 53, "a");
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(diagnostics.current(), (std::vector<SheetDiagnostic>{{"VRX1_1d", "a", 53}}));
    // One that is readable now says so.
    diagnostics.opened("VRX1_2d");
    // The failure "b" outlived both closes; without it this call would have no change to log.
    diagnostics.readable("VRX1_2d");
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_TRUE(logged.back().readable);
}

} // namespace
} // namespace rotavist::platform
