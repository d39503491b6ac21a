/*
 * Drives ShiftSelectComponent through property writes, as its control does, and checks the list it
 * offers, its status line and the event it raises. The fixture supplies what the component needs
 * from outside: a mapper that puts drive d: under a temporary folder, readers that take sheets
 * from small text files, and a recorder for events. A listing test puts sheets in place and then
 * calls offer(), whose last write makes the list; a sheet added later is seen only at the next
 * such write. In the other direction answer() passes a chosen selection to the control as the
 * event Ergebnis.
 */
#include "rotavist/platform/components/shift_select_component.h"

#include "rotavist/core/base/failure.h"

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

    // The content x is no year, so readTimes() fails on it: such a file can have a proper name but
    // never readable times. Tests that need a readable sheet write the date and times themselves.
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
        // This write comes last because it makes the list from the directory and machine name set
        // before it. Writing true while it is already true lists again, which the tests that offer
        // several times rely on.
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
        // Dropping the 'd:' needs at least two characters, or substr() throws std::out_of_range,
        // so the component has to deal with an empty directory before it asks for a mapping.
        for (char c : windowsPath.substr(2))
            path += c == '\\' ? '/' : c;
        return path;
    }

    // Members are built in the order they stand: root needs scratch, and select is given raised
    // and sheets(), so it must stay last. It is then also destroyed first, while what its
    // callbacks use still exists.
    rotavist::testing::TemporaryDirectory scratch{"rotavist_shiftselect_"};
    const fs::path root = scratch.path();
    std::vector<std::string> mapped;
    bool refuseMapping = false;
    std::vector<RaisedEvent> raised;
    // The sheets as the line's reader gives them: an archived sheet "date,start,end" has its
    // times, anything else is refused as the reader refuses a sheet without a date.
    ShiftSelectSources sheets() {
        ShiftSelectSources sheets;
        // Machine 1 and shift 2 give VRX1_2 under root. Shifts from 3 up fail here, and shifts 1
        // and 2 fail in readTimes() if the test wrote no such file; either way the entry stays
        // listed with its bare label.
        sheets.currentSheet = [this](int machine, int shift) -> std::string {
            if (shift > 2)
                throw Failure(53, "File not found");
            return (root / ("VRX" + std::to_string(machine) + "_" + std::to_string(shift)))
                .string();
        };
        sheets.readTimes = [](const std::string& path) {
            ShiftTimes times;
            std::ifstream in(path);
            // Takes up the hyphens between the numbers; without it the month in 2020-12-27 would
            // be read as -12. A missing file and one that does not parse end in the same failure.
            char dash = 0;
            if (!(in >> times.year >> dash >> times.month >> dash >> times.day >> times.start >>
                  times.end))
                throw Failure(13, "B7 holds no date");
            return times;
        };
        // Counts back from the current shift: 1 gives 0 and 2 gives -1. For 8 the caption is
        // empty, yet the tests expect the label -7, so the component has to fill in 1 - k itself.
        sheets.keyCaption = [](int k) { return k == 8 ? std::string() : std::to_string(1 - k); };
        return sheets;
    }

    ShiftSelectComponent select{[this](const std::string& path) { return mapPath(path); },
                                recordInto(raised), sheets()};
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
    // No member has this id; the message gives it in decimal, as 1745027080.
    const DispId unknown = 0x68030008;
    expectFailure([&] { select.get(unknown); }, 438,
                  "Object doesn't support this property or method (dispatch id " +
                      std::to_string(unknown) + ")");
    expectFailure([&] { select.put(ShiftSelectComponent::kDateFormat, Value("soon")); }, 13,
                  "Type mismatch");
    // The refused text must not touch the stored value, so the 2 written in the rows is still
    // there.
    EXPECT_EQ(select.getByName("DateFormat"), Value(std::int16_t{2}));
}

TEST_F(ShiftSelectComponentTest, OfferingListsShiftsThenArchivedShiftsNewestFirst) {
    // The archive gets a good name with unreadable content, a readable sheet, a name whose day 99
    // is no date, and a file that is no sheet at all. The last gets no entry, which leaves three
    // beside the eight current shifts.
    archive("dM1_201226_02.csv");
    std::ofstream(root / "d" / "Archiv" / "VRX" / "dM1_201227_01.csv") << "2020-12-27 14:00 22:00";
    archive("dM1_201299_01.csv");
    archive("stray.bin");
    std::ofstream(root / "VRX1_1") << "2020-12-28 06:00 14:00";
    EXPECT_TRUE(select.entries().empty()); // nothing is listed before it is offered

    offer();

    // Labelled as the keys are, with their sheets' dates and times where they can be read; the
    // archived shifts newest first; what cannot be read comes last, to be shown greyed.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "0 \u00B7 28.12.2020 06:00\u201314:00=1", "-1=2", "-2=3", "-3=4", "-4=5",
                           "-5=6", "-6=7", "-7=8", "27.12.2020 14:00\u201322:00=27122001",
                           "26.12.2020 \u00B7 shift 2=26122002", "dM1_201299_01.csv="}));
    // Entries 0 to 7 are the current shifts, so the archive starts at 8. Entry 9 takes its date
    // and selection from the file name, with YYMMDD turned to DDMMYY and the shift behind it:
    // 201226 and 02 give 26122002. Entry 10 has no usable date, so its label is the file name and
    // its selection is empty.
    const auto& entries = select.entries();
    EXPECT_TRUE(entries[8].readable);
    EXPECT_FALSE(entries[9].readable);
    EXPECT_EQ(entries[9].reason, "B7 holds no date");
    EXPECT_FALSE(entries[10].readable);
    EXPECT_EQ(entries[10].reason, "the name is not dM1_YYMMDD_SS.csv");
    EXPECT_EQ(select.status(), "11 entries: 8 current, 1 archived, 2 cannot be read");
    EXPECT_EQ(mapped, std::vector<std::string>{"d:\\Archiv\\VRX"});

    const nlohmann::json shown = select.describe();
    EXPECT_EQ(shown["active"], true);
    EXPECT_EQ(shown["initialised"], true);
    EXPECT_EQ(shown["selectionText"], "");
    EXPECT_EQ(shown["entries"].size(), 11u);
    EXPECT_EQ(shown["entries"][9], (nlohmann::json{{"text", "26.12.2020 \u00B7 shift 2"},
                                                   {"selection", "26122002"},
                                                   {"readable", false},
                                                   {"reason", "B7 holds no date"}}));
    EXPECT_EQ(shown["status"], "11 entries: 8 current, 1 archived, 2 cannot be read");
}

// A current sheet that is archived too (same date and start) is listed once, as the archived
// copy, which is final; a current shift of another day or time stays.
TEST_F(ShiftSelectComponentTest, AShiftBothCurrentAndArchivedIsListedOnceAsArchived) {
    // This sheet is archived as shift 01 while its twin below is current shift 2, so the match
    // goes by date and start and not by the shift number.
    std::ofstream(root / "d" / "Archiv" / "VRX" / "dM1_201227_01.csv") << "2020-12-27 14:00 22:00";
    std::ofstream(root / "VRX1_1") << "2020-12-28 06:00 14:00";
    std::ofstream(root / "VRX1_2") << "2020-12-27 14:00 22:00";

    offer();

    // Selection 2 is gone between 1 and 3, and the remaining shifts keep their own numbers, as the
    // control gets these back as answers.
    EXPECT_EQ(texts(), (std::vector<std::string>{"0 \u00B7 28.12.2020 06:00\u201314:00=1", "-2=3",
                                                 "-3=4", "-4=5", "-5=6", "-6=7", "-7=8",
                                                 "27.12.2020 14:00\u201322:00=27122001"}));
    EXPECT_EQ(select.status(), "8 entries: 7 current, 1 archived");
}

// Each language orders its status sentence as it reads, with its own punctuation.
TEST_F(ShiftSelectComponentTest, StatusLineIsOneSentencePerLanguage) {
    // Shared by the test and the component, so setCurrent() in the loop changes the language in
    // which the component words its status.
    auto languages = std::make_shared<LanguageService>(fs::path(ROTAVIST_SAMPLE_DIR) / "languages");
    ShiftSelectSources withLanguages = sheets();
    withLanguages.languages = languages;
    ShiftSelectComponent translated([this](const std::string& path) { return mapPath(path); },
                                    recordInto(raised), withLanguages);
    archive("dM1_201226_02.csv");
    std::ofstream(root / "d" / "Archiv" / "VRX" / "dM1_201227_01.csv") << "2020-12-27 14:00 22:00";
    struct Row {
        const char* language;
        std::string status;
    };
    // The figures are the same in each row: 8 current shifts, the readable sheet of 27 December
    // and the unreadable one of 26 December, 10 in all.
    const Row rows[] = {
        {"en", "10 entries: 8 current, 1 archived, 1 cannot be read"},
        {"de", "10 Eintr\u00E4ge: 8 aktuelle, 1 archivierte, 1 nicht lesbar"},
        {"ar", "10 \u0625\u062F\u062E\u0627\u0644\u0627\u062A: 8 \u062D\u0627\u0644\u064A\u0629"
               "\u060C 1 \u0645\u0624\u0631\u0634\u0641\u0629\u060C 1 \u063A\u064A\u0631 "
               "\u0645\u0642\u0631\u0648\u0621\u0629"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        languages->setCurrent(row.language);
        translated.put(ShiftSelectComponent::kArchiveDirectory, Value("d:\\Archiv\\VRX"));
        translated.put(ShiftSelectComponent::kMachineName, Value("M1"));
        translated.put(ShiftSelectComponent::kActive, Value::boolean(true));
        EXPECT_EQ(translated.status(), row.status);
    }
}

TEST_F(ShiftSelectComponentTest, EveryOfferingListsAfresh) {
    offer();
    EXPECT_EQ(select.entries().size(), 8u);
    // The new sheet is not seen until Active is written as true again. Writing false neither
    // clears the list nor reads the folder, so the count is still 8 in between.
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
    // Each time the eight current shifts are still offered and the trouble follows in the status
    // after a semicolon, with the Windows path and not the mapped one. The missing folder is
    // mapped and then fails to be read, while the refused one fails in mapPath() itself.
    const Row rows[] = {
        {"missing folder", "d:\\Archiv\\Gone", false,
         "8 entries: 8 current, 0 archived; Archive folder 'd:\\Archiv\\Gone' cannot be read: No "
         "such file or directory"},
        {"refused by the drive map", "d:\\..\\..\\etc", true,
         "8 entries: 8 current, 0 archived; Archive folder 'd:\\..\\..\\etc': Path "
         "'d:\\..\\..\\etc' leaves its drive"},
        {"no directory set", "", false,
         "8 entries: 8 current, 0 archived; No archive directory set"},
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
    // Nothing has been offered in this test, so answer() does not check its text against the
    // entries: an empty one and one of 300 characters go out unchanged.
    select.answer("26122002");
    select.answer("");
    select.answer(longAnswer);
    std::vector<Value> args{Value("3")};
    // The name is given in lower case, so members are found without regard to case, and the call
    // has to raise the same event as a direct one.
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
    // The handler needs the component before it is built, so it goes through a pointer that must
    // be set before an event can be raised. The path mapper is left empty, which is enough because
    // no archive directory is set.
    ShiftSelectComponent* self = nullptr;
    ShiftSelectComponent reentrant{{}, ComponentEvents{[&](std::string_view, std::vector<Value>&) {
                                       self->put(ShiftSelectComponent::kActive,
                                                 Value::boolean(false));
                                   }}};
    self = &reentrant;
    reentrant.put(ShiftSelectComponent::kActive, Value::boolean(true));
    // Control runs from answer() into the handler and from there into put() on the same object, so
    // answer() has to cope with Active changing before the event returns.
    reentrant.answer("5");
    EXPECT_FALSE(reentrant.active());
}

} // namespace
} // namespace rotavist::platform
