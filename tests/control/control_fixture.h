// The fixture of the control's tests: a fake platform seeded with a small line (machine 1
// "M1" on topic T1, shift 3 selected, an archive, the layout file and the pictures), the
// real scene with the line's components, and recording data-acquisition objects. create()
// runs the start-up; the control is destroyed after the report check, so tests that look at
// the tear-down call destroy() themselves.
#pragma once

#include "fakes/core_fixture.h"
#include "fakes/fake_data_acquisition.h"
#include "fakes/fake_picture.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/shift_record.h"
#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/components/header_component.h"
#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/components/line_component_factory.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/components/vws_index_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/scene.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"
#include "support/scene_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rotavist::testing {

namespace var {
// The fake platform stores variables under these exact texts, so seeding and checking must use the
// same constant.
inline const std::string kOcxName = "Ch-1.intern<.ocxname>";
inline const std::string kBildkennung = "Ch-1.param_client<.bildkennung>";
inline const std::string kMachine = "Ch-1.intern<.aktuelle_maschine>";
inline const std::string kDesignation1 = "parameter<.maschinenbez_1>";
inline const std::string kDateFormat = "Ch-1.param_client<.formatdatum>";
inline const std::string kDateForArchive = "tr1<.dateforarchive>";
inline const std::string kHinterBde = "Ch-1.param_client<.hinter_bde>";
inline const std::string kShift = "Ch-1.intern<.angewaehlteschicht>";
inline const std::string kResolution = "parameter<.aufloesung>";
inline const std::string kArabic = "Ch-1.param_client<.arabisch>";
inline const std::string kMachineCount = "parameter<.maschinenanzahl>";
} // namespace var

inline const std::string kKavrin = "C:\\TalvorVRX\\Kavrin.ini";
// The range list of the production record's link, "!D13-E22".
inline const std::string kDataRanges = record::kProductionRanges;
// Date values count in days, so an hour is 1/24 and 1.5 hours are 0.0625.
inline constexpr double kHour = 1.0 / 24;

inline Value int16(int v) {
    // The type of the argument decides the type the Value holds, so the cast is what makes it a
    // 16-bit integer.
    return Value(static_cast<std::int16_t>(v));
}

// An empty record of the record's shape.
inline Value emptyRecord() {
    return Value::array(record::kLastColumn + 1, record::kRecordRows);
}

// A production record of the record's shape: captions and durations of the display rows, the
// summary.
inline Value record(const std::vector<std::pair<Value, Value>>& rows, Value summary) {
    Value data = emptyRecord();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        data.set(record::kCaptionColumn, static_cast<int>(r), rows[r].first);
        data.set(record::kDurationColumn, static_cast<int>(r), rows[r].second);
    }
    data.set(record::kSummaryColumn, record::kSummaryRow, std::move(summary));
    return data;
}

// Every display row captioned 100, 200, ... with the given durations in hours (0 = no time).
inline Value hoursRecord(const std::vector<double>& hours, Value summary = Value(42.5)) {
    std::vector<std::pair<Value, Value>> rows;
    for (std::size_t r = 0; r < static_cast<std::size_t>(record::kRows); ++r)
        rows.emplace_back(Value(static_cast<double>(100 * (r + 1))),
                          Value::date(r < hours.size() ? hours[r] * kHour : 0.0));
    return record(rows, std::move(summary));
}

// The values are listed column by column: for 2 columns and 2 rows, {a, b, c, d} puts a and b into
// the first column and c and d into the second. There must be at least columns times rows of them,
// as the index is not checked.
inline Value cells(int columns, int rows, std::vector<Value> values) {
    Value range = Value::array(columns, rows);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            range.set(c, r, values[static_cast<std::size_t>(c * rows + r)]);
    return range;
}

class ControlTest : public CoreTest {
protected:
    // Runs before the test body, so the control gets the recording objects from its start, and a
    // test can still change the seeded line before it calls create().
    ControlTest() {
        platform.setDataAcquisitionFactory(acquisition.factory());
        seedLine();
    }

    // The line every test starts from; tests change what they need before create().
    void seedLine() {
        auto& v = platform.variables();
        v.set(var::kMachine, int16(1));
        v.set(var::kDesignation1, Value("M1"));
        v.set(var::kDateFormat, int16(1));
        v.set(var::kDateForArchive, Value(""));
        v.set(var::kHinterBde, Value::boolean(false));
        v.set(var::kShift, int16(3));
        v.set(var::kResolution, int16(1280));
        v.set(var::kArabic, Value::boolean(false));
        v.set(var::kMachineCount, int16(2));
        seedKavrin();
        // Pictures exist for all four resolutions, so a test can change the resolution variable
        // from 1280 to another of them without adding files.
        for (const char* resolution : {"800", "1024", "1152", "1280"}) {
            const std::string r = resolution;
            addPicture("Rotavist\\RotavistMore_" + r + ".gif");
            addPicture("Rotavist\\Rotavist_F_" + r + ".bmp");
            addPicture("Rotavist\\Rotavist_H_" + r + ".bmp");
        }
        // The word true stands here in three spellings, which the boolean lookup treats alike.
        setLayoutFile("[Machine1]\r\nF1=true\r\nF2=TRUE\r\nF9=True\r\n"
                      "[Footer]\r\nF1=Standard\\Help_1280.gif\r\nF2=Standard\\Print_1280.gif\r\n"
                      "F9=Standard\\Machine.gif\r\n");
    }

    // Kavrin.ini of the line, without the entries named.
    void seedKavrin(const std::vector<std::string>& without = {}) {
        struct Entry {
            const char* section;
            const char* key;
            const char* value;
        };
        const Entry entries[] = {{"M01", "Topic", "T1"},
                                 {"M01", "TypeAppendix", "_A"},
                                 {"GENERAL", "ArchivDir", "e:\\Archiv"},
                                 {"GENERAL", "ArchivMaxAgeInDays", "30"}};
        // Removing the file first drops the entries of an earlier call, which setting values alone
        // would leave. Adding it again keeps the file present even when every entry is left out.
        platform.profile().removeFile(kKavrin);
        platform.profile().addFile(kKavrin);
        for (const Entry& e : entries)
            if (std::find(without.begin(), without.end(), e.key) == without.end())
                platform.profile().setValue(kKavrin, e.section, e.key, e.value);
    }

    std::string path(const std::string& name) { return platform.resolver().pathOf(name); }
    void addPicture(const std::string& name) { platform.addPicture(path(name)); }
    void setLayoutFile(std::string content) {
        platform.setTextFile(path("Rotavist\\Rotavist.ini"), std::move(content));
    }

    // The new control is built before the pointer lets go of an old one, so calling this twice
    // would have two controls on one scene for a moment; restart() in between avoids that.
    RotavistControl& create() {
        control = std::make_unique<RotavistControl>(component, scene());
        return *control;
    }
    // Destroys the control and starts from an empty scene, for the next row of a table.
    void restart() {
        // The control works on the scene by reference, so it must go first. References taken from
        // label(), key() and the like are invalid afterwards. The variables, files and messages of
        // the platform are not reset.
        control.reset();
        m_scene = std::make_unique<platform::Scene>(factory);
    }
    // The tear-down of a control never shown: both closes find no object.
    void expectUnshownTearDown(std::source_location where = std::source_location::current()) {
        const std::string notSet = standardDescription(err::kObjectNotSet);
        // The first of the two reports is expected to be the component's first, hence true and
        // then false. A test that caused reports earlier cannot use this helper as it stands.
        expectReport(91, notSet, "Rotavist", "UserControl_Terminate", true, where);
        expectReport(91, notSet, "Rotavist", "UserControl_Terminate", false, where);
    }
    // Start-up and the first showing, expecting both to go without a report.
    RotavistControl& createAndShow() {
        create();
        control->show();
        expectNoFurtherReports();
        return *control;
    }
    void destroy() { control.reset(); }
    const ControlState& state() const { return control->state(); }

    // The data sources the control holds now.
    FakeDataAcquisition& shiftSource() { return *asFake(state().SchichtVrx); }
    FakeDataAcquisition& dataSource() { return *asFake(state().DatenVrx); }
    // A production record arrives on the current source.
    void deliver(Value data) {
        // The data must be in place before the event is raised, because the control reacts to the
        // event by reading it.
        dataSource().setRange(0, std::move(data));
        dataSource().raiseNewData();
    }
    // The date is range 0 and the times are range 1; one event announces both, so both are set
    // first.
    void deliverShift(Value date, Value times) {
        shiftSource().setRange(0, std::move(date));
        shiftSource().setRange(1, std::move(times));
        shiftSource().raiseNewData();
    }

    // Gives the scene's own object for a child. The index is left out for a child that is not in
    // an array.
    template <class T> T& object(const std::string& name, int index = kNoIndex) {
        return sceneObject<T>(scene(), name, index);
    }
    platform::SceneLabel& label(const std::string& name, int index = kNoIndex) {
        return object<platform::SceneLabel>(name, index);
    }
    platform::SceneShape& bar(int i) { return object<platform::SceneShape>("DrehBalken", i); }
    platform::ComponentHost& host(const std::string& name, int index = kNoIndex) {
        return object<platform::ComponentHost>(name, index);
    }
    // Gives the component behind a child, where object() gives the scene's object around it.
    // VRXShiftSelect, for one, is reached by host() for its placement and by shiftSelect() for the
    // component.
    template <class T> T& part(const std::string& name, int index = kNoIndex) {
        return scenePart<T>(scene(), name, index);
    }
    platform::KeyComponent& key(int k) { return part<platform::KeyComponent>("SchichtTaste", k); }
    platform::FooterComponent& footer() { return part<platform::FooterComponent>("Fußzeile"); }
    platform::ShiftSelectComponent& shiftSelect() {
        return part<platform::ShiftSelectComponent>("VRXShiftSelect");
    }
    platform::HeaderComponent& header() { return part<platform::HeaderComponent>("Header"); }
    platform::VWSIndexComponent& title() {
        return part<platform::VWSIndexComponent>("Überschrift");
    }

    // The keys shown pressed, in key order.
    std::vector<int> pressedKeys() { return testing::pressedKeys(scene()); }

    // The variable writes from the n-th on (from 0).
    std::vector<std::pair<std::string, Value>> writesFrom(std::size_t n) {
        // Takes copies, so the result stays as it is when more writes follow. If there are n
        // writes or fewer, it is empty.
        std::vector<std::pair<std::string, Value>> out;
        const auto& writes = platform.variables().writes();
        for (std::size_t i = n; i < writes.size(); ++i)
            out.emplace_back(writes[i].name, writes[i].value);
        return out;
    }

    // Static, because it supplies the initializer of the factory member. Picture names and Windows
    // paths pass through unchanged, and each picture asked for becomes a FakePicture of that path,
    // whether or not a file was added for it.
    static platform::ComponentEnvironment environment() {
        platform::ComponentEnvironment env;
        env.languagesDir = ROTAVIST_TEST_DATA_DIR "/control/languages";
        env.resolvePicture = [](const std::string& name) { return name; };
        env.loadPicture = [](const std::string& path) -> std::shared_ptr<AutomationObject> {
            return std::make_shared<FakePicture>(path);
        };
        env.mapWindowsPath = [](const std::string& windowsPath) { return windowsPath; };
        env.onFooterKeyNumber = [](std::int16_t) {};
        return env;
    }

    // The order of these members matters. The scene is built with the factory, and the control
    // works on the scene; as members are destroyed in reverse order, the control goes first, then
    // the scene, then the factory.
    FakeDataAcquisitionLine acquisition;
    platform::LineComponentFactory factory{environment()};
    platform::Scene& scene() { return *m_scene; }

    std::unique_ptr<platform::Scene> m_scene = std::make_unique<platform::Scene>(factory);
    std::unique_ptr<RotavistControl> control;
};

} // namespace rotavist::testing
