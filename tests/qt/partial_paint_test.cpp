// A repaint of what changed gives the frame a whole paint of the same scene gives: the
// painter keeps each object's bounds, visibility and layer between its changes, so one kept
// from before a change would show here as pixels left behind or missing.
#include "rotavist_widget_fixture.h"

#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rotavist::qt::testing {
namespace {

// The table's changes reach the scene as the control's writes do.
class PartialPaintTest : public RotavistWidgetFixture {
public:
    using RotavistWidgetFixture::click;
    // Throws when the scene has no such object, so a wrong name or index in a case fails its test
    // with the name instead of following a null pointer.
    platform::SceneObject& object(const char* name, int index = rotavist::kNoIndex) {
        auto* found = host->scene().find(name, index);
        if (found == nullptr)
            throw std::runtime_error(std::string("no object ") + name);
        return *found;
    }
    // The placement is read through the concrete type, which the entry's kind decides. The static
    // casts hold as long as kind and type agree: a new ChildKind needs its own branch here, or it
    // would be cast to SceneShape.
    const platform::Placement& placementOf(const char* name, int index = rotavist::kNoIndex) {
        const auto* entry = host->scene().findEntry(name, index);
        if (entry == nullptr)
            throw std::runtime_error(std::string("no object ") + name);
        if (entry->kind == ChildKind::Component)
            return static_cast<const platform::ComponentHost&>(*entry->object).placement();
        if (entry->kind == ChildKind::Label)
            return static_cast<const platform::SceneLabel&>(*entry->object).placement();
        return static_cast<const platform::SceneShape&>(*entry->object).placement();
    }
    void put(const char* name, int index, const char* member, const Value& value) {
        object(name, index).putByName(member, value);
    }
    // Writes the position alone and keeps the size, so the object's bounds change in two steps,
    // Left first and then Top.
    void moveTo(const char* name, int index, const platform::Placement& to) {
        put(name, index, "Left", Value(static_cast<double>(to.left)));
        put(name, index, "Top", Value(static_cast<double>(to.top)));
    }
};

struct Case {
    const char* name;
    std::function<void(PartialPaintTest&)> change;
    bool wholeFrame; // the change asks for the whole frame (the shift selection's panel)
};

// Found by GoogleTest through the argument's namespace; a failed case is then reported by its name
// and not as the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

constexpr int kNone = rotavist::kNoIndex;

const std::vector<Case> kCases = {
    {"a label moved", [](PartialPaintTest& t) { t.put("DurchZahl", kNone, "Left", Value(7200.0)); },
     false},
    {"a label hidden",
     [](PartialPaintTest& t) { t.put("DurchZahl", kNone, "Visible", Value::boolean(false)); },
     false},
    {"a label shrunk",
     [](PartialPaintTest& t) { t.put("DurchZahl", kNone, "Width", Value(600.0)); }, false},
    {"a label's font grown",
     [](PartialPaintTest& t) { t.put("DurchZahl", kNone, "FontSize", Value(20.0)); }, false},
    {"a label moved under a bar",
     [](PartialPaintTest& t) {
         t.put("DurchZahl", kNone, "BackStyle", Value(static_cast<std::int16_t>(1)));
         t.moveTo("DurchZahl", kNone, t.placementOf("DrehBalken", 1));
     },
     false},
    {"a bar shortened", [](PartialPaintTest& t) { t.put("DrehBalken", 1, "Width", Value(900.0)); },
     false},
    {"a label's caption changed and the label moved back",
     [](PartialPaintTest& t) {
         // Three writes before the loop runs again: the label goes to 7200 and then to 6540, so
         // what settle paints has to cover the new caption as well as both moves.
         t.put("DurchZahl", kNone, "Caption", Value("12345"));
         t.put("DurchZahl", kNone, "Left", Value(7200.0));
         t.put("DurchZahl", kNone, "Left", Value(6540.0));
     },
     false},
    {"a component moved over a label",
     [](PartialPaintTest& t) { t.moveTo("SchichtTaste", 1, t.placementOf("DurchZahl")); }, false},
    {"the shift selection opened",
     [](PartialPaintTest& t) { t.click(QPoint(keyLeft(8) + 20, kKeyTop + 20)); }, true},
};

class PartialPaintCases : public PartialPaintTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PartialPaintCases, GivesTheFrameOfAWholePaint) {
    writeShift(1, {"01:00:00", "03:00:00"});
    start();
    ASSERT_TRUE(placementOf("DurchZahl").visible) << "the summary figure is shown";
    ASSERT_TRUE(placementOf("DrehBalken", 1).visible) << "row 1's bar is shown";
    const QImage before = painted();
    // Forgets the start's paints, so that region and count below hold just what the change caused.
    recorder.painted = QRegion();
    recorder.paints = 0;

    GetParam().change(*this);
    settle();

    ASSERT_GT(recorder.paints, 0) << "the change is painted";
    if (!GetParam().wholeFrame) {
        // Had the whole widget been repainted, the comparison below would say nothing about the
        // kept bounds.
        ASSERT_FALSE(QRegion(widget->rect()).subtracted(recorder.painted).isEmpty())
            << "only a part is painted";
    }
    const QImage shown = painted();
    EXPECT_NE(shown, before) << "the change shows";
    // QImage's comparison takes the format into account too, hence the conversion of the freshly
    // rendered frame.
    EXPECT_EQ(shown, widget->renderFrame().convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Changes, PartialPaintCases, ::testing::ValuesIn(kCases));

// The scene is not reset between cases, so each starts from what the earlier ones left: DurchZahl
// stays hidden from the second case on, and the last move takes SchichtTaste 1 to Left 6540, where
// the caption case put the label, and to the Top of DrehBalken 1. A change may therefore show
// nothing, and no difference from the frame before is demanded here.
TEST_F(PartialPaintTest, ChangesInTurnEachLeaveTheFrameOfAWholePaint) {
    writeShift(1, {"01:00:00", "03:00:00"});
    start();
    const auto whole = [&] { return widget->renderFrame().convertToFormat(QImage::Format_RGB32); };
    for (const auto& c : kCases) {
        if (c.wholeFrame)
            continue;
        c.change(*this);
        settle();
        EXPECT_EQ(painted(), whole()) << "after " << c.name;
    }
}

} // namespace
} // namespace rotavist::qt::testing
