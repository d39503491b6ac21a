/*
 * Checks how the component's name is taken from its module file name, and that a failure to get
 * that name is reported.
 */
#include "rotavist/core/services/ocx_name.h"

#include "fakes/core_fixture.h"

#include <string>

namespace rotavist {
namespace {

using testing::CoreTest;
using testing::FakePlatformServices;

class OcxName : public CoreTest {};

TEST_F(OcxName, FileNameWithoutDirectoryAndExtension) {
    struct Row {
        const char* name;
        const char* moduleFileName;
        const char* expected;
    };
    // The directory ends at the last separator of either kind, and only the last extension goes:
    // Rota.vist.ocx keeps its first dot.
    const Row rows[] = {
        {"Windows path", "C:\\Program Files\\Talvor\\Rotavist.ocx", "Rotavist"},
        {"shared object", "/opt/rotavist/lib/Rotavist.so", "Rotavist"},
        {"dots in the name", "C:\\HMI\\Rota.vist.ocx", "Rota.vist"},
        {"no extension", "C:\\HMI\\Rotavist", "Rotavist"},
        {"bare name", "Drehmoment.ocx", "Drehmoment"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same component is asked in every row, so the name must be read anew each time and
        // not kept from an earlier call.
        platform.setModuleFileName(row.moduleFileName);
        EXPECT_EQ(HoleOCXNamen(component), row.expected);
    }
}

TEST_F(OcxName, FailureIsReportedAndGivesTheEmptyText) {
    platform.failures(FakePlatformServices::Call::ModuleFileName)
        .failEveryCall(Failure(err::kInternalError, "Module handle lost", "Host"));
    EXPECT_EQ(HoleOCXNamen(component), "");
    // The report keeps the failure's own source, Host.
    expectReport(51, "Module handle lost", "Host", "HoleOCXNamen", true);
}

} // namespace
} // namespace rotavist
