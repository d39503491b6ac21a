/*
 * Feeds events straight into the control's raiseEvent() to check how object name, index and event
 * name pick a handler, and how the handler treats its argument.
 */
#include "control_fixture.h"

namespace rotavist::testing {
namespace {

class RotavistControlEvents : public ControlTest {};

TEST_F(RotavistControlEvents, EventsOfOtherObjectsAreNotHandled) {
    createAndShow();
    const auto writes = platform.variables().writes().size();
    std::vector<Value> args{int16(5)};
    // The first call names an object without a handler for it, the second a known key with an
    // event that has none.
    control->raiseEvent("Fußzeile", kNoIndex, "Click", args);
    control->raiseEvent("SchichtTaste", 5, "DblClick", args);
    EXPECT_EQ(platform.variables().writes().size(), writes);
    EXPECT_EQ(state().AngewaehlteSchicht, 3);
}

TEST_F(RotavistControlEvents, NamesMatchWithoutRegardToCase) {
    createAndShow();
    std::vector<Value> args{int16(6)};
    control->raiseEvent("schichttaste", 6, "CLICK", args);
    EXPECT_EQ(state().AngewaehlteSchicht, 6);
}

TEST_F(RotavistControlEvents, KeyIndexThatIsNoNumberIsReported) {
    createAndShow();
    // The handler takes the key from this argument, not from the index 6 beside it; text that is
    // no number ends in error 13 and shift 3 is kept.
    std::vector<Value> args{Value("six")};
    control->raiseEvent("SchichtTaste", 6, "Click", args);
    expectReport(13, standardDescription(err::kTypeMismatch), "Rotavist", "SchichtTaste_Click",
                 true);
    EXPECT_EQ(state().AngewaehlteSchicht, 3);
}

TEST_F(RotavistControlEvents, AnswerReachesTheSelectionHandler) {
    createAndShow();
    key(8).press();
    std::vector<Value> args{Value("4")};
    control->raiseEvent("VRXShiftSelect", kNoIndex, "Ergebnis", args);
    EXPECT_EQ(state().AngewaehlteSchicht, 4);
    EXPECT_EQ(dataSource().link(), "T1_4d" + kDataRanges);
}

} // namespace
} // namespace rotavist::testing
