/*
 * Checks how key presses and answers of the shift selection change the shift shown, and how the
 * footer keys get their numbers, pictures and enabled state. With the archive in use, pressing key
 * 8 merely offers the selection; the sources change when an answer comes. An empty answer goes
 * back to the key before, one character selects a shift, and a longer text selects an archived
 * shift. Tests that expect no change count variable writes and created sources before the step and
 * compare afterwards. The footer tests set up machine and layout file first and then show the
 * control.
 */
#include "control_fixture.h"

#include "rotavist/core/control/footer_keys.h"

namespace rotavist::testing {
namespace {

class Selection : public ControlTest {
protected:
    // The shift selection's member by dispatch id.
    Value selectMember(DispId id) { return shiftSelect().get(id); }
    const platform::Placement& selectPlacement() { return host("VRXShiftSelect").placement(); }
    // The link of the production source now held.
    std::string dataLink() { return dataSource().link(); }
    // The fake keeps released objects in its list, so this count does not fall when a source is
    // replaced, and an equal count means that no new source was made.
    std::size_t sourcesCreated() { return acquisition.objects().size(); }
    // A shift change publishes two variables and creates two sources, so unchanged counts show
    // that none took place. Take both counts right before the step under test.
    void expectNoShiftChange(std::size_t writes, std::size_t sources) {
        EXPECT_EQ(platform.variables().writes().size(), writes);
        EXPECT_EQ(sourcesCreated(), sources);
    }
};

TEST_F(Selection, PressOnTheKeyShownIsIgnored) {
    createAndShow();
    const auto writes = platform.variables().writes().size();
    const auto sources = sourcesCreated();
    key(3).press();
    expectNoShiftChange(writes, sources);
    // A press that is acted on stores the shift it leaves, which would be 3 here; 0 shows that the
    // press was dropped before that.
    EXPECT_EQ(state().VorherigeSchicht, 0);
    EXPECT_TRUE(dataSource().isOpen());
}

TEST_F(Selection, PressOnAnotherKeyChangesTheShift) {
    createAndShow();
    const auto writes = platform.variables().writes().size();
    const int key1Writes = key(1).writeCount("Pressed");
    key(5).press();
    EXPECT_EQ(state().VorherigeSchicht, 3);
    EXPECT_EQ(state().AngewaehlteSchicht, 5);
    EXPECT_EQ(pressedKeys(), std::vector<int>{5});
    EXPECT_FALSE(key(5).selectable());
    EXPECT_TRUE(key(3).selectable());
    EXPECT_EQ(writesFrom(writes), (std::vector<std::pair<std::string, Value>>{
                                      {var::kShift, int16(5)}, {var::kDateForArchive, Value("")}}));
    EXPECT_EQ(dataLink(), "T1_5d" + kDataRanges);
    // A key already in the right state is left alone.
    EXPECT_EQ(key(1).writeCount("Pressed"), key1Writes);
}

TEST_F(Selection, ArchiveKeyOffersTheShiftSelection) {
    // This text is offered as the preset of the selection. It does not affect the source link
    // while shift 3 is shown, because a selection text matters for shift 8 alone.
    platform.variables().set(var::kDateForArchive, Value("2"));
    createAndShow();
    const auto writes = platform.variables().writes().size();
    const auto sources = sourcesCreated();
    key(8).press();
    EXPECT_EQ(state().VorherigeSchicht, 3);
    EXPECT_EQ(state().AngewaehlteSchicht, 8);
    EXPECT_EQ(pressedKeys(), std::vector<int>{8});
    // The archive key can be pressed again while it is down.
    EXPECT_TRUE(key(8).selectable());
    // True while the selection is offered; the tests for cancelling and for pressing another key
    // expect false again afterwards.
    EXPECT_TRUE(selectMember(0x68030001).toBool());
    EXPECT_TRUE(selectPlacement().visible);
    EXPECT_EQ(selectMember(0x68030000), Value("2"));
    EXPECT_TRUE(selectMember(0x68030002).toBool());
    EXPECT_EQ(selectMember(0x68030003), Value("_A"));
    EXPECT_EQ(selectMember(0x68030004), Value("e:\\Archiv"));
    EXPECT_EQ(selectMember(0x68030005).toInt16(), 1);
    EXPECT_EQ(selectMember(0x68030006), Value("M1"));
    EXPECT_EQ(selectMember(0x68030007).toInt16(), 1);
    // Centred on the screen, the top scaled once.
    EXPECT_FLOAT_EQ(selectPlacement().left, 7350);
    EXPECT_FLOAT_EQ(selectPlacement().top, 4500);
    // The figures of shift 3 stay until an answer arrives.
    expectNoShiftChange(writes, sources);
    EXPECT_EQ(dataLink(), "T1_3d" + kDataRanges);
}

TEST_F(Selection, ShiftSelectionIsPlacedOnceForTheScreen) {
    platform.variables().set(var::kResolution, int16(1024));
    createAndShow();
    key(8).press();
    // The top of 4500 on the 1280 screen is scaled by 0.75 to 3375. Scaling it again at the second
    // offer would give 2531.25, which is why the value and the number of writes are checked once
    // more after key 8 is pressed again.
    EXPECT_FLOAT_EQ(selectPlacement().top, 3375);
    EXPECT_FLOAT_EQ(selectPlacement().left, 5430);
    shiftSelect().answer("");
    key(8).press();
    EXPECT_FLOAT_EQ(selectPlacement().top, 3375);
    EXPECT_EQ(host("VRXShiftSelect").writeCount("Top"), 1);
}

TEST_F(Selection, CancelGoesBackToTheKeyBeforeWithoutShiftChange) {
    createAndShow();
    key(8).press();
    // Counted after the press on key 8, so that anything the answer itself writes or creates shows
    // up.
    const auto writes = platform.variables().writes().size();
    const auto sources = sourcesCreated();
    shiftSelect().answer("");
    EXPECT_EQ(pressedKeys(), std::vector<int>{3});
    EXPECT_EQ(state().AngewaehlteSchicht, 3);
    EXPECT_EQ(state().DateForArchive, "");
    EXPECT_FALSE(selectMember(0x68030001).toBool());
    EXPECT_FALSE(selectPlacement().visible);
    expectNoShiftChange(writes, sources);
}

TEST_F(Selection, CancelAfterTwoArchivePressesLeavesTheArchiveKeyDown) {
    createAndShow();
    key(8).press();
    // The second press stores 8 as the shift before and so overwrites the 3. Cancelling goes back
    // to the stored shift, which is now the archive key itself.
    key(8).press();
    EXPECT_EQ(state().VorherigeSchicht, 8);
    shiftSelect().answer("");
    EXPECT_EQ(pressedKeys(), std::vector<int>{8});
    // Still the figures of the shift before the first press.
    EXPECT_EQ(dataLink(), "T1_3d" + kDataRanges);
}

TEST_F(Selection, OneCharacterAnswerSelectsThatShift) {
    struct Row {
        const char* answer;
        std::int16_t shift;
        // Empty when no key belongs to the shift, as for 9 and for 0, the shift that any character
        // other than 1 to 9 leads to in these rows.
        std::vector<int> pressed;
    };
    // A character of more than one byte is still one character, and no digit 0 to 9.
    const Row rows[] = {{"5", 5, {5}}, {"9", 9, {}}, {"x", 0, {}},    {"0", 0, {}},
                        {"Ä", 0, {}},  {"٣", 0, {}}, {"\xff", 0, {}}, {"€", 0, {}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        createAndShow();
        key(8).press();
        const auto writes = platform.variables().writes().size();
        shiftSelect().answer(row.answer);
        EXPECT_EQ(state().AngewaehlteSchicht, row.shift);
        // The answer is kept and published unchanged, even where the shift made from it is 0.
        EXPECT_EQ(state().DateForArchive, row.answer);
        EXPECT_EQ(pressedKeys(), row.pressed);
        EXPECT_EQ(writesFrom(writes),
                  (std::vector<std::pair<std::string, Value>>{
                      {var::kShift, int16(row.shift)}, {var::kDateForArchive, Value(row.answer)}}));
        EXPECT_EQ(dataLink(), "T1_" + std::to_string(row.shift) + "d" + kDataRanges);
        EXPECT_FALSE(selectPlacement().visible);
        restart();
    }
}

TEST_F(Selection, LongerAnswerShowsTheArchivedShift) {
    createAndShow();
    key(8).press();
    shiftSelect().answer("26122002");
    EXPECT_EQ(state().AngewaehlteSchicht, 8);
    EXPECT_EQ(state().DateForArchive, "26122002");
    EXPECT_EQ(pressedKeys(), std::vector<int>{8});
    // The answer is cut into the pairs 26, 12, 20 and 02. The first three are joined in reverse
    // order to 201226, and the fourth follows the underscore.
    EXPECT_EQ(dataLink(), "T1_F(dM1_201226_02)" + kDataRanges);
    EXPECT_EQ(shiftSource().link(), "T1_F(dM1_201226_02)!B7,B8-C8");
    // Pressing the archive key while an archived shift is shown offers the selection again.
    key(8).press();
    EXPECT_TRUE(selectMember(0x68030001).toBool());
    EXPECT_EQ(selectMember(0x68030000), Value("26122002"));
}

TEST_F(Selection, PressWhileChoosingWithdrawsTheSelection) {
    createAndShow();
    key(8).press();
    key(2).press();
    // The press on key 8 had already made 8 the selected shift, so that is what key 2 replaces,
    // although the sources still showed shift 3.
    EXPECT_EQ(state().VorherigeSchicht, 8);
    EXPECT_EQ(pressedKeys(), std::vector<int>{2});
    EXPECT_FALSE(selectMember(0x68030001).toBool());
    EXPECT_FALSE(selectPlacement().visible);
    EXPECT_EQ(dataLink(), "T1_2d" + kDataRanges);
}

TEST_F(Selection, WithoutArchiveKeyEightSelectsShiftEight) {
    // With 0 days there is no archive, and key 8 acts like the other shift keys: it opens its
    // source at once and cannot be selected while it is down.
    platform.profile().setValue(kKavrin, "GENERAL", "ArchivMaxAgeInDays", "0");
    createAndShow();
    key(8).press();
    EXPECT_EQ(pressedKeys(), std::vector<int>{8});
    EXPECT_FALSE(key(8).selectable());
    EXPECT_FALSE(selectMember(0x68030001).toBool());
    EXPECT_EQ(dataLink(), "T1_8d" + kDataRanges);
    // Pressing it again is a press on the key shown.
    const auto sources = sourcesCreated();
    key(8).press();
    EXPECT_EQ(sourcesCreated(), sources);
}

class FooterKeys : public ControlTest {
protected:
    // Makes the variables, the profile and the layout file agree on one machine: the layout
    // switches on F1 to F9 in that machine's section and names their pictures under Footer. Call
    // it before the control is created, as start-up already numbers the exit key from the machine.
    void useMachine(int machine, const std::string& designation) {
        const std::string n = std::to_string(machine);
        platform.variables().set(var::kMachine, int16(machine));
        platform.variables().set("parameter<.maschinenbez_" + n + ">", Value(designation));
        platform.profile().setValue(kKavrin, "M0" + n, "Topic", "T" + n);
        std::string layout = "[Machine" + n + "]\r\n";
        for (int i = 1; i <= 9; ++i)
            layout += "F" + std::to_string(i) + "=true\r\n";
        layout += "[Footer]\r\n";
        for (int i = 1; i <= 9; ++i)
            layout += "F" + std::to_string(i) + "=Standard\\F" + std::to_string(i) + ".gif\r\n";
        setLayoutFile(layout);
    }
    std::vector<std::optional<std::int16_t>> numbers() {
        std::vector<std::optional<std::int16_t>> out;
        for (int k = 1; k <= 11; ++k)
            out.push_back(footer().key(k).number);
        return out;
    }
};

TEST_F(FooterKeys, KeyNumbersFollowTheMachine) {
    for (const int machine : {2, 0}) {
        SCOPED_TRACE(machine);
        useMachine(machine, "M" + std::to_string(machine));
        createAndShow();
        std::vector<std::optional<std::int16_t>> expected;
        // Key numbers are 1000 + 100 x machine + key: machine 2 gives 1201 to 1209 and 1211,
        // machine 0 gives 1001 to 1009 and 1011. Key 10 has no number.
        for (int k = 1; k <= 9; ++k)
            expected.emplace_back(static_cast<std::int16_t>(1000 + 100 * machine + k));
        expected.emplace_back(std::nullopt);
        expected.emplace_back(static_cast<std::int16_t>(1011 + 100 * machine));
        EXPECT_EQ(numbers(), expected);
        for (const footer::KeyRole& key : footer::kKeys) {
            if (const auto number = footer().key(key.number).number) {
                // The way back drops the machine part, so 1209 and 1009 both lead to key 9.
                EXPECT_EQ(footer::keyOfNumber(*number), key.number);
            }
        }
        // Stops at 8 because the picture of key 9 depends on how many machines the line has, not
        // just on the layout file.
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(footer().key(k).picture, "Standard\\F" + std::to_string(k) + ".gif");
            EXPECT_TRUE(footer().key(k).enabled);
        }
        restart();
    }
}

TEST_F(FooterKeys, KeyTenIsNeverInUseAndTheExitKeyAlways) {
    useMachine(2, "M2");
    createAndShow();
    EXPECT_EQ(footer().key(10).picture, "standard\\empty_1280.gif");
    EXPECT_FALSE(footer().key(10).enabled);
    EXPECT_EQ(footer().key(11).picture, "Standard\\F_Exit_1280.gif");
    EXPECT_TRUE(footer().key(11).enabled);
}

TEST_F(FooterKeys, MachineKeyShowsTheMachineWhenTheLineHasSeveral) {
    platform.variables().set(var::kResolution, int16(1024));
    useMachine(2, "M2");
    createAndShow();
    // The name is built from the machine's designation and the screen width; the F9 picture in the
    // layout file is not used.
    EXPECT_EQ(footer().key(9).picture, "Standard\\Machinesymbol_M2_1024.gif");
    EXPECT_TRUE(footer().key(9).enabled);
    EXPECT_EQ(footer().key(11).picture, "Standard\\F_Exit_1024.gif");
}

TEST_F(FooterKeys, SingleMachineLeavesTheMachineKeyButNumbersIt) {
    platform.variables().set(var::kMachineCount, int16(1));
    useMachine(2, "M2");
    createAndShow();
    // As start-up left it, before the layout file was read.
    EXPECT_EQ(footer().key(9).picture, "standard\\empty_1280.gif");
    EXPECT_FALSE(footer().key(9).enabled);
    // The number is set even though picture and enabled state are left alone: 1000 + 100 x 2 + 9.
    EXPECT_EQ(footer().key(9).number, std::optional<std::int16_t>(1209));
}

TEST_F(FooterKeys, UnreadableMachineCountIsReportedAndShowsTheMachine) {
    // A count that cannot be read is treated like several machines, so key 9 still gets its
    // machine picture after the report.
    platform.variables().remove(var::kMachineCount);
    useMachine(2, "M2");
    create();
    control->show();
    const Failure failure = FakeVariableServer::unknownVariable(var::kMachineCount);
    expectReport(failure.number(), failure.description(), failure.source(),
                 "SchichtAuswahlAnzeigen", true);
    EXPECT_EQ(footer().key(9).picture, "Standard\\Machinesymbol_M2_1280.gif");
    EXPECT_TRUE(footer().key(9).enabled);
}

TEST_F(FooterKeys, BlankPictureNameLeavesTheKeyUntouched) {
    setLayoutFile(
        "[Machine1]\r\nF1=true\r\nF3=true\r\n[Footer]\r\nF1=  \r\nF3=Standard\\F3.gif\r\n");
    createAndShow();
    // As start-up left it, before the layout file was read.
    EXPECT_EQ(footer().key(1).picture, "standard\\empty_1280.gif");
    EXPECT_FALSE(footer().key(1).enabled);
    EXPECT_EQ(footer().key(1).number, std::nullopt);
    // Start-up wrote keys 1 to 11; the showing wrote 2 to 11 and skipped key 1.
    EXPECT_EQ(footer().writeCount("KeyPicture"), 21);
    EXPECT_EQ(footer().key(3).picture, "Standard\\F3.gif");
    EXPECT_EQ(footer().key(3).number, std::optional<std::int16_t>(1103));
    // Key 2 looks the same as key 1 but got there differently: it is not in the layout, so the
    // showing wrote the empty picture again. The write count above is what tells the two apart.
    EXPECT_EQ(footer().key(2).picture, "standard\\empty_1280.gif");
}

TEST_F(FooterKeys, KeyNumberOutsideSixteenBitsIsReported) {
    // 100 x 400 is 40000, above the 32767 that a 16-bit number can hold.
    useMachine(400, "M400");
    create();
    control->show();
    // 100 x 400 overflows: the exit key at start-up, then the nine keys and the exit key.
    const std::string overflow = standardDescription(err::kOverflow);
    for (int i = 0; i < 11; ++i)
        expectReport(6, overflow, "Rotavist", "SchichtAuswahlAnzeigen", i == 0);
    EXPECT_EQ(numbers(), std::vector<std::optional<std::int16_t>>(11, std::nullopt));
    // A number that cannot be formed does not keep the key from getting its picture.
    EXPECT_EQ(footer().key(1).picture, "Standard\\F1.gif");
}

} // namespace
} // namespace rotavist::testing
