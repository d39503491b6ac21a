#include "rotavist/platform/components/shift_select_component.h"

#include "rotavist/core/common/failure.h"

#include "component_test_support.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;
using rotavist::testing::RaisedEvent;
using rotavist::testing::recordInto;

namespace fs = std::filesystem;

class ShiftSelectComponentTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root / "d" / "Archiv" / "VRX"); }

    void archive(const std::string& name) {
        std::ofstream(root / "d" / "Archiv" / "VRX" / name) << "x\n";
    }

    // The control's own order of writes when the archive key is first pressed.
    void offer(const char* archiveDirectory = "d:\\Archiv\\VRX") {
        select.put(ShiftSelectComponent::kSelectionText, Value(""));
        select.put(ShiftSelectComponent::kMachineNumber, Value(std::int16_t{1}));
        select.put(ShiftSelectComponent::kAppendix, Value(""));
        select.put(ShiftSelectComponent::kArchiveDirectory, Value(archiveDirectory));
        select.put(ShiftSelectComponent::kDateFormat, Value(std::int16_t{1}));
        select.put(ShiftSelectComponent::kMachineName, Value("M1"));
        select.put(ShiftSelectComponent::kInitialised, Value::boolean(true));
        select.put(ShiftSelectComponent::kActive, Value::boolean(true));
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& entry : select.entries())
            out.push_back(entry.text + "=" + entry.selection);
        return out;
    }

    // d:\Archiv\VRX -> <root>/d/Archiv/VRX
    std::string mapPath(const std::string& windowsPath) {
        mapped.push_back(windowsPath);
        if (refuseMapping)
            throw Failure(76, "Path '" + windowsPath + "' leaves its drive");
        std::string path = (root / "d").string();
        for (char c : windowsPath.substr(2))
            path += c == '\\' ? '/' : c;
        return path;
    }

    rotavist::testing::TemporaryDirectory scratch{"rotavist_shiftselect_"};
    const fs::path root = scratch.path();
    std::vector<std::string> mapped;
    bool refuseMapping = false;
    std::vector<RaisedEvent> raised;
    ShiftSelectComponent select{[this](const std::string& path) { return mapPath(path); },
                                recordInto(raised)};
};

TEST_F(ShiftSelectComponentTest, DispatchIdsReadBackWhatWasWritten) {
    struct Row {
        const char* member;
        DispId id;
        Value written;
    };
    const Row rows[] = {
        {"SelectionText", ShiftSelectComponent::kSelectionText, Value("26122002")},
        {"Initialised", ShiftSelectComponent::kInitialised, Value::boolean(true)},
        {"Appendix", ShiftSelectComponent::kAppendix, Value("_vrx")},
        {"ArchiveDirectory", ShiftSelectComponent::kArchiveDirectory, Value("d:\\Archiv\\VRX")},
        {"DateFormat", ShiftSelectComponent::kDateFormat, Value(std::int16_t{2})},
        {"MachineName", ShiftSelectComponent::kMachineName, Value("M2")},
        {"MachineNumber", ShiftSelectComponent::kMachineNumber, Value(std::int16_t{2})},
        {"Active", ShiftSelectComponent::kActive, Value::boolean(true)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        select.put(row.id, row.written);
        EXPECT_EQ(select.get(row.id), row.written);
        EXPECT_EQ(select.getByName(row.member), row.written);
        EXPECT_EQ(select.writeCount(row.member), 1);
    }
    const DispId unknown = 0x68030008;
    expectFailure([&] { select.get(unknown); }, 438,
                  "Object doesn't support this property or method (dispatch id " +
                      std::to_string(unknown) + ")");
    expectFailure([&] { select.put(ShiftSelectComponent::kDateFormat, Value("soon")); }, 13,
                  "Type mismatch");
    EXPECT_EQ(select.getByName("DateFormat"), Value(std::int16_t{2}));
}

TEST_F(ShiftSelectComponentTest, OfferingListsShiftsThenArchivedShiftsNewestFirst) {
    archive("dM1_201226_02.csv");
    archive("dM1_201227_01.csv");
    archive("dM1_201299_01.csv");
    archive("stray.bin");
    EXPECT_TRUE(select.entries().empty()); // nothing is listed before it is offered

    offer();

    EXPECT_EQ(texts(), (std::vector<std::string>{"Shift 1=1", "Shift 2=2", "Shift 3=3", "Shift 4=4",
                                                 "Shift 5=5", "Shift 6=6", "Shift 7=7", "Shift 8=8",
                                                 "27.12.2020 shift 01=27122001",
                                                 "26.12.2020 shift 02=26122002"}));
    EXPECT_EQ(select.status(), "2 archived shifts; 1 file of machine 'M1' not understood");
    EXPECT_EQ(mapped, std::vector<std::string>{"d:\\Archiv\\VRX"});

    const nlohmann::json shown = select.describe();
    EXPECT_EQ(shown["active"], true);
    EXPECT_EQ(shown["initialised"], true);
    EXPECT_EQ(shown["selectionText"], "");
    EXPECT_EQ(shown["entries"].size(), 10u);
    EXPECT_EQ(shown["entries"][8],
              (nlohmann::json{{"text", "27.12.2020 shift 01"}, {"selection", "27122001"}}));
    EXPECT_EQ(shown["status"], "2 archived shifts; 1 file of machine 'M1' not understood");
}

TEST_F(ShiftSelectComponentTest, EveryOfferingListsAfresh) {
    offer();
    EXPECT_EQ(select.entries().size(), 8u);
    archive("dM1_201228_03.csv");
    select.put(ShiftSelectComponent::kActive, Value::boolean(false));
    EXPECT_EQ(select.entries().size(), 8u);
    select.put(ShiftSelectComponent::kActive, Value::boolean(true));
    ASSERT_EQ(select.entries().size(), 9u);
    EXPECT_EQ(select.entries()[8].selection, "28122003");
}

TEST_F(ShiftSelectComponentTest, ArchiveTroubleNeverFailsTheControl) {
    struct Row {
        const char* name;
        const char* archiveDirectory;
        bool refuse;
        std::string status;
    };
    const Row rows[] = {
        {"missing folder", "d:\\Archiv\\Gone", false,
         "Archive folder 'd:\\Archiv\\Gone' cannot be read: No such file or directory"},
        {"refused by the drive map", "d:\\..\\..\\etc", true,
         "Archive folder 'd:\\..\\..\\etc': Path 'd:\\..\\..\\etc' leaves its drive"},
        {"no directory set", "", false, "No archive directory set"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        refuseMapping = row.refuse;
        offer(row.archiveDirectory);
        EXPECT_EQ(select.entries().size(), 8u);
        EXPECT_EQ(select.status(), row.status);
        EXPECT_EQ(select.describe()["status"], row.status);
    }
}

TEST_F(ShiftSelectComponentTest, AnswerRaisesErgebnisAsGiven) {
    const std::string longAnswer(300, '7');
    select.answer("26122002");
    select.answer("");
    select.answer(longAnswer);
    std::vector<Value> args{Value("3")};
    select.callByName("answer", args);

    ASSERT_EQ(raised.size(), 4u);
    const std::string expected[] = {"26122002", "", longAnswer, "3"};
    for (std::size_t i = 0; i < raised.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(raised[i].event, "Ergebnis");
        ASSERT_EQ(raised[i].args.size(), 1u);
        EXPECT_EQ(raised[i].args[0], Value(expected[i]));
    }
    std::vector<Value> none;
    expectFailure([&] { select.callByName("Answer", none); }, 450,
                  "Wrong number of arguments or invalid property assignment (Answer takes 1, got "
                  "0)");
}

// The control withdraws the selection from inside its Ergebnis handler.
TEST_F(ShiftSelectComponentTest, HandlerMayWithdrawWhileAnswered) {
    ShiftSelectComponent* self = nullptr;
    ShiftSelectComponent reentrant{{}, ComponentEvents{[&](std::string_view, std::vector<Value>&) {
                                       self->put(ShiftSelectComponent::kActive,
                                                 Value::boolean(false));
                                   }}};
    self = &reentrant;
    reentrant.put(ShiftSelectComponent::kActive, Value::boolean(true));
    reentrant.answer("5");
    EXPECT_FALSE(reentrant.active());
}

} // namespace
} // namespace rotavist::platform
