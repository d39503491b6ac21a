// The sheets of the bundled sample line read through the link texts the control builds.
#include "rotavist/platform/events/headless_event_loop.h"

#include "rotavist/core/control/shift_record.h"

#include "acquisition_test_support.h"
#include "support/counting_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

namespace fs = std::filesystem;
using rotavist::testing::CountingSink;

const fs::path kSample(ROTAVIST_SAMPLE_DIR);
// Built from kSample, which must stay defined above it: constants in one source file are
// initialised in the order of their definition.
const SheetLocations kLocations{kSample / "data", kSample / "drives" / "d" / "Archiv" / "VRX"};

bool isTimeOfDay(const Value& value) {
    return value.kind() == Value::Kind::Date && value.toDouble() >= 0 && value.toDouble() < 1;
}

// What the control takes as a good shift and a good record.
void expectReadableSheet(HeadlessEventLoop& loop, const std::string& source) {
    SCOPED_TRACE(source);
    CountingSink sink;
    // A factory of its own for each sheet, so no read is shared with the sheet checked before.
    rotavist::testing::SheetObjects factory(loop, kLocations);
    const auto object = factory.create(rotavist::testing::shared(sink));
    // Both link texts in one: the shift data, then the production record without its "!".
    object->Open(source + record::kShiftRanges + "," + (record::kProductionRanges + 1), 0, 5000);
    loop.runUntilIdle();
    // A failed ASSERT returns from this function only; the calling test goes on with its next
    // sheet.
    ASSERT_EQ(sink.events, 1);
    Value date, times, production;
    object->ReadRange(0, date, -1, 1, 0);
    object->ReadRange(1, times, -1, 1, 0);
    object->ReadRange(2, production, -1, 1, 0);

    const double day = date.at(0, 0).toDouble();
    EXPECT_EQ(date.at(0, 0).kind(), Value::Kind::Date);
    // The cast drops the time of day, so the two are equal only for a whole day number.
    EXPECT_EQ(day, static_cast<double>(static_cast<long>(day))) << "a date without time";
    EXPECT_GE(day, Value::dateSerial(2026, 12, 1));
    EXPECT_LE(day, Value::dateSerial(2026, 12, 22));
    EXPECT_TRUE(isTimeOfDay(times.at(0, 0)));
    EXPECT_TRUE(isTimeOfDay(times.at(1, 0)));
    // Adding 1 before the remainder covers a shift past midnight: 22:00 to 06:00 gives 0.25 -
    // 0.9167 + 1 = 0.3333, and 06:00 to 14:00 gives 1.3333, which fmod also brings to 0.3333.
    EXPECT_NEAR(std::fmod(times.at(1, 0).toDouble() - times.at(0, 0).toDouble() + 1, 1), 1.0 / 3,
                1e-9)
        << "eight hours";

    double total = 0;
    for (int row = 0; row < record::kRows; ++row) {
        EXPECT_FALSE(production.at(0, row).isEmpty()) << "caption of row " << row + 1;
        EXPECT_TRUE(isTimeOfDay(production.at(1, row))) << "duration of row " << row + 1;
        total += production.at(1, row).toDouble();
    }
    EXPECT_GT(total, 0);
    // Durations are fractions of a day, so eight hours are 1/3; the small margin takes up rounding
    // in the sum.
    EXPECT_LE(total, 1.0 / 3 + 1e-9) << "at most eight hours";
    const Value& summary = production.at(record::kSummaryColumn, record::kSummaryRow);
    EXPECT_EQ(summary.kind(), Value::Kind::Double);
    EXPECT_GT(summary.toDouble(), 0);
}

TEST(SampleSheets, CurrentShiftsOfEveryMachine) {
    HeadlessEventLoop loop;
    for (const std::string topic : {"VRX1", "VRX2", "VRX3"}) {
        for (int shift = 1; shift <= 8; ++shift) {
            // Gives the source parts from VRX1_1d to VRX3_8d, 24 sheets in all.
            expectReadableSheet(loop, topic + "_" + std::to_string(shift) + "d");
        }
    }
}

TEST(SampleSheets, ArchivedShiftsOfEveryDesignation) {
    HeadlessEventLoop loop;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kLocations.archiveDir())) {
        names.push_back(entry.path().stem().string());
    }
    for (const std::string designation : {"M1", "M2", "M3"}) {
        int count = 0;
        for (const auto& name : names) {
            // Searching at position 0 only makes rfind a test for a prefix, and the closing "_"
            // keeps M1 from matching a name that begins with dM10.
            if (name.rfind("d" + designation + "_", 0) == 0) {
                // The topic plays no part in where an archived shift is found.
                expectReadableSheet(loop, "VRX1_F(" + name + ")");
                ++count;
            }
        }
        // Without a least count the test would pass on an archive with no matching names.
        EXPECT_GE(count, 10) << designation;
    }
}

} // namespace
} // namespace rotavist::platform
