/*
 * Checks how an object is placed for the screen resolution in use. Each test sets the component's
 * resolution state, builds a fake object and passes both through place to PosObjekt, which handles
 * the font first and then height, left, top and width. A given value is written as it is; a zero
 * stands for the object's own value, which is rescaled only when the resolution differs from the
 * design. A step that fails is reported, and the steps after it still run.
 */
#include "rotavist/core/services/position_object.h"

#include "fakes/core_fixture.h"
#include "fakes/fake_visual_object.h"

#include <memory>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CoreTest;
using testing::FakeVisualObject;

// The tests fill this by position, so the order height, left, top, width has to stay; swapped
// fields would still compile.
struct Geometry {
    double height, left, top, width;
};

class Placement : public CoreTest {
protected:
    // Writes the state directly, so the ratios are whatever the test passes and are not derived
    // from the class. Every field is set on each call, which keeps a row from inheriting twips or
    // arabic from the row before.
    void useResolution(std::int16_t resolutionClass, float horizontal, float vertical,
                       float twipsX = 15, float twipsY = 15, bool arabic = false) {
        ResolutionState& state = component.resolution();
        state.resolutionClass = resolutionClass;
        state.resolutionText = std::to_string(resolutionClass);
        state.horizontalRatio = horizontal;
        state.verticalRatio = vertical;
        state.twipsPerPixelX = twipsX;
        state.twipsPerPixelY = twipsY;
        state.arabic = arabic;
    }

    // The defaults describe a design made for 1280 at 15 twips per pixel with no values given, so
    // a test names only what differs from that.
    struct Call {
        Geometry given{0, 0, 0, 0};
        bool scaleFont = false;
        std::int16_t minFontSize = 0;
        std::int16_t designResolution = 1280;
        std::int16_t designTwipsX = 15;
        std::int16_t designTwipsY = 15;
        bool keepAlignment = false;
    };

    void place(const std::shared_ptr<FakeVisualObject>& object, const Call& call) {
        // A second pointer to the same object, because PosObjekt clears the one it is handed; the
        // test still needs its own to look at the result.
        std::shared_ptr<AutomationObject> reference = object;
        PosObjekt(component, reference,
                  {.height = static_cast<float>(call.given.height),
                   .left = static_cast<float>(call.given.left),
                   .top = static_cast<float>(call.given.top),
                   .width = static_cast<float>(call.given.width)},
                  call.scaleFont ? FontScaling::Scale : FontScaling::Keep,
                  {.minFontSize = call.minFontSize,
                   .resolution = call.designResolution,
                   .twipsPerPixelX = call.designTwipsX,
                   .twipsPerPixelY = call.designTwipsY},
                  call.keepAlignment ? ArabicAlignment::Keep : ArabicAlignment::Mirror);
        // The reference is cleared after failed steps too, since the failure tests also come
        // through here.
        EXPECT_EQ(reference, nullptr);
    }

    static Geometry geometryOf(const FakeVisualObject& object) {
        return {object.property("Height").toDouble(), object.property("Left").toDouble(),
                object.property("Top").toDouble(), object.property("Width").toDouble()};
    }

    // Exact comparison is meant: the expected values are whole numbers or fractions such as 7.25
    // that a float holds exactly, so a tolerance would only hide rounding mistakes.
    static void expectGeometry(const FakeVisualObject& object, const Geometry& expected) {
        const Geometry actual = geometryOf(object);
        EXPECT_EQ(actual.height, expected.height);
        EXPECT_EQ(actual.left, expected.left);
        EXPECT_EQ(actual.top, expected.top);
        EXPECT_EQ(actual.width, expected.width);
    }

    // Only for objects built with a font size; those built without one have no Font to ask.
    static double fontSizeOf(const FakeVisualObject& object) {
        return object.font()->property("Size").toDouble();
    }

    // The type name VWSIndex is what makes PosObjekt treat the object as a language label, with a
    // font class and an alignment to adjust.
    static std::shared_ptr<FakeVisualObject> languageLabel(std::int16_t alignment) {
        auto label = FakeVisualObject::withGeometry("VWSIndex", 300, 600, 900, 2400, 12);
        label->set("FontClass", Value("LSU12"));
        label->set("Alignment", Value(alignment));
        return label;
    }
};

TEST_F(Placement, GeometryForTheResolutionInUse) {
    struct Row {
        const char* name;
        std::int16_t resolutionClass;
        float horizontal, vertical, twips;
        Geometry own;
        Geometry given;
        Geometry expected;
    };
    // Own values are multiplied by the ratio and cut to whole pixels: at 1024 a left of 1000 gives
    // 800, which is 53.3 pixels of 15 twips, so 53 x 15 = 795. With 12 twips on the display the
    // 800 is first divided by 12 / 15 and gives 1000, which is 83.3 pixels, so 83 x 12 = 996. In
    // the first row 1000 stays although it is no whole number of pixels, because nothing is
    // rescaled.
    const Row rows[] = {
        {"same resolution keeps own values",
         1280,
         1,
         1,
         15,
         {1620, 1000, 300, 2000},
         {0, 0, 0, 0},
         {1620, 1000, 300, 2000}},
        {"1024 rescales own values to whole pixels",
         1024,
         0.8f,
         0.75f,
         15,
         {1620, 1000, 300, 2000},
         {0, 0, 0, 0},
         {1215, 795, 225, 1590}},
        {"given values are set unchanged",
         1024,
         0.8f,
         0.75f,
         15,
         {1620, 1000, 300, 2000},
         {1234.5, 7.25, 33, 4000},
         {1234.5, 7.25, 33, 4000}},
        {"given and own values mixed",
         800,
         0.625f,
         0.5859375f,
         15,
         {1620, 1000, 300, 2000},
         {500, 0, 0, 1000},
         {500, 615, 165, 1000}},
        {"display twips differ from the design",
         1024,
         0.8f,
         0.75f,
         12,
         {1620, 1000, 300, 2000},
         {0, 0, 0, 0},
         {1512, 996, 276, 1992}},
        // In 64-bit arithmetic 1500 x 0.9 / 15 stays below 90 and gives 1335.
        {"single precision throughout",
         1152,
         0.9f,
         0.75f,
         15,
         {1500, 1500, 1500, 1500},
         {0, 0, 0, 0},
         {1125, 1350, 1125, 1350}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        useResolution(row.resolutionClass, row.horizontal, row.vertical, row.twips, row.twips);
        auto label = FakeVisualObject::withGeometry(
            "Label", static_cast<float>(row.own.height), static_cast<float>(row.own.left),
            static_cast<float>(row.own.top), static_cast<float>(row.own.width), 10);
        Call call;
        call.given = row.given;
        place(label, call);
        expectGeometry(*label, row.expected);
        // Without scaleFont the font keeps its size even where the geometry is rescaled.
        EXPECT_EQ(fontSizeOf(*label), 10);
    }
}

TEST_F(Placement, SameResolutionWithoutValuesWritesNothing) {
    useResolution(1280, 1, 1);
    auto label = FakeVisualObject::withGeometry("Label", 1620, 1000, 300, 2000, 10);
    place(label, {});
    // Writing back the same values would also leave the geometry unchanged, so the test looks at
    // the writes themselves.
    EXPECT_TRUE(label->writes().empty());
    EXPECT_TRUE(label->font()->writes().empty());
}

TEST_F(Placement, FontSizeForTheResolutionInUse) {
    struct Row {
        const char* name;
        std::int16_t resolutionClass;
        float vertical;
        double own;
        std::int16_t minimum;
        double expected;
    };
    // The two roundings differ. At the design resolution the own size is rounded with halves to
    // even, 8.5 to 8; a rescaled size is cut, 0.75 x 10 = 7.5 to 7, where halves to even would
    // give 8. The minimum counts only after rescaling: it lifts 7 to 8, but leaves the unscaled 7
    // alone despite a minimum of 9.
    const Row rows[] = {
        {"same resolution rounds halves to even", 1280, 1, 8.5, 0, 8},
        {"same resolution ignores the minimum", 1280, 1, 7, 9, 7},
        {"0.75 of 10 rounds down", 1024, 0.75f, 10, 6, 7},
        {"minimum when larger", 1024, 0.75f, 10, 8, 8},
        {"0.5859375 of 12", 800, 0.5859375f, 12, 0, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The horizontal ratio stays 1, so the expected sizes can only come from the vertical one.
        useResolution(row.resolutionClass, 1, row.vertical);
        auto label = FakeVisualObject::withGeometry("Label", 300, 600, 900, 2400, row.own);
        Call call;
        call.given = {300, 600, 900, 2400};
        call.scaleFont = true;
        call.minFontSize = row.minimum;
        place(label, call);
        EXPECT_EQ(fontSizeOf(*label), row.expected);
    }
}

TEST_F(Placement, FontFirstThenHeightLeftTopWidth) {
    useResolution(1024, 0.8f, 0.75f);
    auto label = FakeVisualObject::withGeometry("Label", 1620, 1000, 300, 2000, 10);
    Call call;
    call.scaleFont = true;
    place(label, call);

    // Font is fetched three times: for the own size, for the rescaled size and for setting it.
    // Each own value is read just before it is written, so a failing property cannot hold up the
    // ones before it.
    EXPECT_EQ(label->calls(),
              (std::vector<std::string>{"get Font", "get Font", "get Font", "get Height",
                                        "put Height", "get Left", "put Left", "get Top", "put Top",
                                        "get Width", "put Width"}));
    EXPECT_EQ(label->font()->calls(),
              (std::vector<std::string>{"get Size", "get Size", "put Size"}));
}

TEST_F(Placement, LanguageLabelGetsFontClassAndMirroredAlignment) {
    struct Row {
        const char* name;
        bool arabic;
        std::int16_t alignment;
        bool keepAlignment;
        std::int16_t expectedAlignment;
    };
    // Mirroring adds 3 to the alignments 0, 1 and 2; a 3 is taken as mirrored already and must not
    // be moved again.
    const Row rows[] = {
        {"left mirrored", true, 0, false, 3},   {"right mirrored", true, 1, false, 4},
        {"centre mirrored", true, 2, false, 5}, {"already mirrored", true, 3, false, 3},
        {"kept alignment", true, 1, true, 1},   {"not Arabic", false, 1, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        useResolution(1024, 0.8f, 0.75f, 15, 15, row.arabic);
        auto label = languageLabel(row.alignment);
        Call call;
        call.given = {300, 600, 900, 2400};
        call.scaleFont = true;
        call.keepAlignment = row.keepAlignment;
        place(label, call);

        // 12 x 0.75 = 9 goes into the name of the font class instead of the font's Size.
        EXPECT_EQ(label->property("FontClass").toText(), "LSU9");
        EXPECT_EQ(label->property("Alignment").toInt16(), row.expectedAlignment);
        EXPECT_TRUE(label->font()->writes().empty()) << "the font size is not set";
    }
}

TEST_F(Placement, LanguageTypeNameMatchesWithoutRegardToCase) {
    useResolution(1280, 1, 1);
    auto label = FakeVisualObject::withGeometry("vwsindex", 300, 600, 900, 2400, 10);
    label->set("FontClass", Value("LSU12"));
    Call call;
    call.scaleFont = true;
    place(label, call);
    // The 10 is the font's own size; the 12 in the old class name is not used.
    EXPECT_EQ(label->property("FontClass").toText(), "LSU10");
}

TEST_F(Placement, WithoutScaleFontLanguageLabelKeepsFontClassAndAlignment) {
    // Arabic is on and the alignment is 1, so mirroring would give 4 if it ran. It belongs to the
    // font step and is skipped along with it.
    useResolution(1024, 0.8f, 0.75f, 15, 15, true);
    auto label = languageLabel(1);
    Call call;
    call.given = {300, 600, 900, 2400};
    place(label, call);

    EXPECT_EQ(label->property("FontClass").toText(), "LSU12");
    EXPECT_EQ(label->property("Alignment").toInt16(), 1);
}

TEST_F(Placement, FontThatCannotBeReadStillGetsGeometryWithOneReport) {
    // At the design resolution the own size is not read again for rescaling, so the failing Size
    // gives one report, not two.
    useResolution(1280, 1, 1);
    auto label = FakeVisualObject::withGeometry("Label", 1620, 1000, 300, 2000, 10);
    label->font()->failGet("Size", Failure(380, "Invalid property value", "StdFont"));
    Call call;
    call.given = {500, 600, 700, 800};
    call.scaleFont = true;
    place(label, call);

    expectGeometry(*label, {500, 600, 700, 800});
    expectReport(380, "Invalid property value", "StdFont", "PosObjekt", true);
}

TEST_F(Placement, ObjectWithoutFontReportsEachFontStepAndGetsGeometry) {
    useResolution(1024, 0.8f, 0.75f);
    auto shape = FakeVisualObject::withGeometry("Shape", 1620, 1000, 300, 2000);
    Call call;
    call.scaleFont = true;
    call.minFontSize = 6;
    place(shape, call);

    // Three failed font steps do not keep the geometry from being rescaled.
    expectGeometry(*shape, {1215, 795, 225, 1590});
    const std::string missing = "Object doesn't support this property or method (Font)";
    expectReport(438, missing, "Rotavist", "PosObjekt", true);  // own size
    expectReport(438, missing, "Rotavist", "PosObjekt", false); // rescaled size
    expectReport(438, missing, "Rotavist", "PosObjekt", false); // setting the size
}

TEST_F(Placement, MissingPropertyIsReportedAndTheNextStepRuns) {
    useResolution(1024, 0.8f, 0.75f);
    auto label = FakeVisualObject::withGeometry("Label", 1620, 1000, 300, 2000);
    label->remove("Left");
    // The label has no font, but without scaleFont nobody asks for it, so the missing Left is the
    // only report.
    place(label, {});

    EXPECT_EQ(label->property("Height").toDouble(), 1215);
    EXPECT_EQ(label->property("Top").toDouble(), 225);
    EXPECT_EQ(label->property("Width").toDouble(), 1590);
    expectReport(438, "Object doesn't support this property or method (Left)", "Rotavist",
                 "PosObjekt", true);
}

TEST_F(Placement, ZeroDesignTwipsPerPixelFailsTheFactorAndItsRescales) {
    useResolution(1024, 0.8f, 0.75f);
    auto label = FakeVisualObject::withGeometry("Label", 1620, 1000, 300, 2000);
    Call call;
    // Height and top are given, so only left and width need the horizontal factor.
    call.given = {500, 0, 700, 0};
    call.designTwipsX = 0;
    place(label, call);

    // A failed rescale leaves the own value in place: left stays 1000 and width 2000.
    expectGeometry(*label, {500, 1000, 700, 2000});
    expectReport(11, "Division by zero", "Rotavist", "PosObjekt", true);  // factor
    expectReport(11, "Division by zero", "Rotavist", "PosObjekt", false); // left
    expectReport(11, "Division by zero", "Rotavist", "PosObjekt", false); // width
}

TEST_F(Placement, NoObjectIsReportedNotCrashed) {
    useResolution(1280, 1, 1);
    std::shared_ptr<AutomationObject> none;
    // Height is the only value given, and at the design resolution the zeros write nothing, so one
    // report is expected.
    PosObjekt(component, none, {.height = 100}, FontScaling::Keep,
              {.resolution = 1280, .twipsPerPixelX = 15, .twipsPerPixelY = 15},
              ArabicAlignment::Mirror);
    expectReport(91, "Object variable or With block variable not set", "Rotavist", "PosObjekt",
                 true);
}

} // namespace
} // namespace rotavist
