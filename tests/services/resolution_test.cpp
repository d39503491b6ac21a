/*
 * Checks how HoleAufloesung turns a width read from a variable, and the design width passed to it,
 * into a component's resolution state: class, text, ratios, twips per pixel and the Arabic flag.
 * Its steps fail separately: a failed read is reported under the function's name, leaves the
 * earlier value in place and does not stop the steps after it. Results therefore depend on what
 * the component held before, so the table uses a fresh component for each row, while later tests
 * call the function twice on one.
 */
#include "rotavist/core/services/resolution.h"

#include "fakes/core_fixture.h"
#include "fakes/fake_variable_server.h"
#include "fakes/report_expectations.h"

#include <optional>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CoreTest;
using testing::FakePlatformServices;
using testing::FakeVariableServer;
using testing::RecordedReport;
using testing::ReportExpectations;

constexpr const char* kResolution = "parameter<.aufloesung>";
constexpr const char* kArabic = "Ch-1.param_client<.arabisch>";

// The fields up to the resolution set up a run; the rest is what it must leave on a component
// without an earlier resolution.
struct Row {
    const char* name;
    std::int16_t designWidth;
    std::optional<Value> resolution; // none: the variable is missing
    std::int16_t resolutionClass;
    const char* text;
    float horizontal;
    float vertical;
    std::vector<RecordedReport> reports; // number, description, source, procedure, first
};

class Resolution : public CoreTest {
protected:
    void SetUp() override {
        platform.variables().set(kResolution, Value(1024));
        // True differs from the flag's initial false, so a read that succeeded can be told from
        // one that did not.
        platform.variables().set(kArabic, Value::boolean(true));
    }
};

TEST_F(Resolution, ClassAndRatiosForTheVariable) {
    const std::string unknown = "Variable 'parameter<.aufloesung>' is unknown";
    // The ratios fit heights of 1024, 768 and 600 for the widths 1280, 1024 and 800: 800 of 1280
    // gives 800/1280 = 0.625 and 600/1024 = 0.5859375. A width above the design or below 800
    // becomes the design width, so 1600 and 640 both end as 1280. 1152 lies in range but has no
    // height, so its vertical ratio stays at the initial 0.
    const Row rows[] = {
        {"1024 of 1280", 1280, Value(1024), 1024, "1024", 0.8f, 0.75f, {}},
        {"800 of 1280", 1280, Value(800), 800, "800", 0.625f, 0.5859375f, {}},
        {"1280 of 1280", 1280, Value(1280), 1280, "1280", 1.0f, 1.0f, {}},
        {"wider than the design", 1280, Value(1600), 1280, "1280", 1.0f, 1.0f, {}},
        {"narrower than 800", 1280, Value(640), 1280, "1280", 1.0f, 1.0f, {}},
        {"no known height", 1280, Value(1152), 1152, "1152", 0.9f, 0.0f, {}},
        {"text of a number", 1280, Value("1024"), 1024, "1024", 0.8f, 0.75f, {}},
        {"design 800", 800, Value(1024), 800, "800", 1.0f, 1.0f, {}},
        {"missing variable",
         1280,
         std::nullopt,
         1280,
         "1280",
         1.0f,
         1.0f,
         {{FakeVariableServer::kUnknownVariable, unknown, "FakeVariableServer", "HoleAufloesung",
           true}}},
        {"not a number",
         1280,
         Value("hoch"),
         1280,
         "1280",
         1.0f,
         1.0f,
         {{13, "Type mismatch", "Rotavist", "HoleAufloesung", true}}},
        {"beyond 16 bits",
         1280,
         Value(40000),
         1280,
         "1280",
         1.0f,
         1.0f,
         {{6, "Overflow", "Rotavist", "HoleAufloesung", true}}},
        {"design width without height",
         1100,
         Value(1024),
         1024,
         "1024",
         static_cast<float>(1024.0 / 1100.0),
         0.0f,
         {{11, "Division by zero", "Rotavist", "HoleAufloesung", true}}},
    };
    // In the failing rows the class falls back to the design width, as a fresh component has none
    // to keep; 40000 overflows because a signed 16-bit integer ends at 32767. The design width
    // 1100 differs: the class is valid, but the missing height makes the vertical division fail,
    // so only that ratio stays 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // These hide the fixture's objects of the same names, so no class, ratio or report carries
        // over from the previous row.
        FakePlatformServices platform;
        ModuleContext component(platform);
        ReportExpectations reports(platform);
        if (row.resolution)
            platform.variables().set(kResolution, *row.resolution);
        // The flag must be readable, or each row would gain a report that its list does not name.
        platform.variables().set(kArabic, Value::boolean(false));

        HoleAufloesung(component, row.designWidth);

        const ResolutionState& state = component.resolution();
        EXPECT_EQ(state.resolutionClass, row.resolutionClass);
        EXPECT_EQ(state.resolutionText, row.text);
        // The comparison is exact, so an expected ratio has to be the float nearest to the
        // quotient, as 0.8f is for 1024/1280.
        EXPECT_EQ(state.horizontalRatio, row.horizontal);
        EXPECT_EQ(state.verticalRatio, row.vertical);
        for (const RecordedReport& report : row.reports)
            reports.expectReport(report.number, report.description, report.source, report.procedure,
                                 report.first);
        // Rows with an empty list examine nothing in the loop above, so this call is their only
        // check on reports.
        reports.expectAllExamined();
    }
}

TEST_F(Resolution, TakesTwipsPerPixelAndArabicFlag) {
    // The two values differ so that swapped axes would show.
    platform.setTwipsPerPixel(12, 10);
    HoleAufloesung(component, 1280);

    const ResolutionState& state = component.resolution();
    EXPECT_EQ(state.twipsPerPixelX, 12.0f);
    EXPECT_EQ(state.twipsPerPixelY, 10.0f);
    EXPECT_TRUE(state.arabic);
    // The whole list is compared: each variable is read once, the width before the flag.
    EXPECT_EQ(platform.variables().reads(), (std::vector<std::string>{kResolution, kArabic}));
}

TEST_F(Resolution, ClassWithoutKnownHeightKeepsThePreviousVerticalRatio) {
    HoleAufloesung(component, 1280);
    // The second run renews the horizontal ratio, 1152/1280 = 0.9, but has no height to divide, so
    // 0.75 from the first run remains. The two ratios then belong to different widths.
    platform.variables().set(kResolution, Value(1152));
    HoleAufloesung(component, 1280);

    EXPECT_EQ(component.resolution().resolutionClass, 1152);
    EXPECT_EQ(component.resolution().horizontalRatio, 0.9f);
    EXPECT_EQ(component.resolution().verticalRatio, 0.75f);
}

TEST_F(Resolution, UnreadableVariableKeepsThePreviousClass) {
    HoleAufloesung(component, 1280);
    // The width is read first, so this single failure hits it and not the flag. The class stays
    // 1024 instead of becoming the design width, because the first run left one to keep.
    platform.variables().readFailures().failNextCall(
        Failure(-2147467259, "Server busy", "FakeVariableServer"));
    HoleAufloesung(component, 1280);

    EXPECT_EQ(component.resolution().resolutionClass, 1024);
    EXPECT_EQ(component.resolution().horizontalRatio, 0.8f);
    expectReport(-2147467259, "Server busy", "FakeVariableServer", "HoleAufloesung", true);
}

TEST_F(Resolution, MissingArabicFlagIsReportedAndKept) {
    HoleAufloesung(component, 1280);
    // The first run stored true, so a flag reset by the failed read would show as false.
    platform.variables().remove(kArabic);
    HoleAufloesung(component, 1280);

    EXPECT_TRUE(component.resolution().arabic);
    expectReport(FakeVariableServer::kUnknownVariable,
                 "Variable 'Ch-1.param_client<.arabisch>' is unknown", "FakeVariableServer",
                 "HoleAufloesung", true);
}

TEST_F(Resolution, VariableServerThatCannotBeCreatedFailsBothReads) {
    // Both reads fail separately, which gives two reports with equal text, only one of them marked
    // as first. With no width read and no earlier class, the design width is used.
    platform.failures(FakePlatformServices::Call::CreateVariableServer)
        .failEveryCall(Failure(429, "ActiveX component can't create object"));
    HoleAufloesung(component, 1280);

    EXPECT_EQ(component.resolution().resolutionClass, 1280);
    EXPECT_FALSE(component.resolution().arabic);
    expectReport(429, "ActiveX component can't create object", "Rotavist", "HoleAufloesung", true);
    expectReport(429, "ActiveX component can't create object", "Rotavist", "HoleAufloesung", false);
}

} // namespace
} // namespace rotavist
