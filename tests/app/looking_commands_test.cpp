// The commands that only look (show, check, snapshot, export, report) leave a line and the
// plant's broker as they found them, also when the control reports failures, a sheet cannot be
// read and the operator's actions change the selection.
#include "broker/broker_test_support.h"
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/broker/sheet_topics.h"
#include "rotavist/platform/broker/topic_names.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "support/command_run.h"
#include "support/mosquitto_broker.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace rotavist {
namespace {

namespace fs = std::filesystem;
using testing::TempLine;
using testing::TemporaryDirectory;

// Every entry of the tree: its kind, mode, size and content (a link's target).
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::string state = std::to_string(status.st_mode) + " " + std::to_string(status.st_size);
        if (entry.is_symlink())
            state += " -> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            state +=
                " " + std::to_string(std::hash<std::string>{}(testing::readFile(entry.path())));
        tree[fs::relative(entry.path(), root).string()] = state;
    }
    return tree;
}

// What differs between two trees, entry by entry.
std::vector<std::string> changes(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [name, state] : after)
        if (const auto was = before.find(name); was == before.end())
            changed.push_back("added " + name);
        else if (was->second != state)
            changed.push_back("changed " + name);
    for (const auto& [name, state] : before)
        if (after.count(name) == 0)
            changed.push_back("removed " + name);
    return changed;
}

// A line whose control reports a failure and one of whose sheets cannot be read, so a host that
// logged would log.
class LookingCommands : public ::testing::Test {
protected:
    void SetUp() override {
        auto variables = nlohmann::json::parse(line.read("variables.json"));
        variables.erase("Ch-1.param_client<.formatdatum>");
        line.write("variables.json", variables.dump());
        fs::remove(line.path() / "data/VRX1_3d.csv");
        fs::create_directory(line.path() / "data/VRX1_3d.csv"); // no file: a diagnostic
    }

    std::string at() const { return " --line '" + line.path().string() + "'"; }
    std::string out(const std::string& name) const {
        return "'" + (elsewhere.path() / name).string() + "'";
    }
    // The inspection commands, each with what it should be given to look its hardest.
    std::vector<std::string> commands(const std::string& broker) const {
        return {
            "show --json --do press:3 --do press:8 --do pick:20122601 --do language:de" + broker,
            "check",
            "snapshot --do press:3 --out " + out("frame.png") + broker,
            "export --archived --out " + out("figures.csv") + broker,
            "report --shift 1 --out " + out("report.pdf") + broker,
        };
    }

    TempLine line;
    TemporaryDirectory elsewhere;
};

TEST_F(LookingCommands, LeaveTheLinesTreeAsTheyFoundIt) {
    const auto before = treeOf(line.path());
    for (const auto& command : commands("")) {
        SCOPED_TRACE(command);
        const auto run = testing::runRotavist(command + at());
        EXPECT_LE(run.status, 2) << run.err; // a fault found, never a crash
        EXPECT_EQ(changes(before, treeOf(line.path())), std::vector<std::string>{});
    }
    EXPECT_FALSE(fs::exists(line.path() / "errors.log"));
}

// The sample that comes with the command is read where it is, neither written to nor copied
// to a temporary folder first, whether it is the default or named.
TEST_F(LookingCommands, ReadTheBundledSampleWhereItIsAndLeaveItAsItWas) {
    const fs::path sample = ROTAVIST_SAMPLE_DIR;
    const auto before = treeOf(sample);
    // No temporary folder to copy it into: a command that made a copy would fail.
    const std::string noTemporary = "TMPDIR='" + (elsewhere.path() / "absent").string() + "' ";
    for (const std::string& choice : {std::string(), " --line '" + sample.string() + "'"})
        for (const auto& command : commands("")) {
            SCOPED_TRACE(command + choice);
            const auto run = testing::runShell(noTemporary + "timeout 120 '" + ROTAVIST_BINARY +
                                               "' " + command + choice);
            EXPECT_LE(run.status, 1) << run.err; // 1: check found a fault
            EXPECT_EQ(changes(before, treeOf(sample)), std::vector<std::string>{});
        }
}

TEST_F(LookingCommands, ShowKeepsItsLogWhereItIsTold) {
    const auto log = elsewhere.path() / "show.log";
    const auto run = testing::runRotavist("show --do press:3 --log '" + log.string() + "'" + at());
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string logged = testing::readFile(log);
    EXPECT_NE(logged.find("\tDataAcquisition\tVRX1_3d"), std::string::npos) << logged;
    EXPECT_NE(logged.find("formatdatum"), std::string::npos) << logged;
    EXPECT_NE(run.err.find("formatdatum"), std::string::npos) << "also on standard error";
    EXPECT_FALSE(fs::exists(line.path() / "errors.log"));
}

TEST_F(LookingCommands, LeaveTheBrokersRetainedTopicsAsTheyFoundThem) {
    ROTAVIST_SKIP_UNLESS_BROKER();
    testing::MosquittoBroker broker;
    {
        // A plant's state: a panel's selection and the sheets the logger published.
        platform::HeadlessEventLoop loop;
        auto settings = platform::parseBrokerUrl(broker.url());
        settings.clientId = "looking-plant";
        platform::BrokerConnection plant(loop, settings);
        plant.publish("plant/var/" + platform::encodeTopicLevel("Ch-1.intern<.angewaehlteschicht>"),
                      "2");
        const auto publishSheet = [&](platform::SheetKind kind, const std::string& name,
                                      const std::string& text) {
            const auto topics = platform::sheetTopics(settings, "VRX1", kind, name);
            plant.publish(topics.times, std::string(platform::firstLines(text, 8)));
            plant.publish(topics.sheet, text);
        };
        for (const std::string sheet : {"VRX1_1d", "VRX1_2d"})
            publishSheet(platform::SheetKind::current, sheet,
                         line.read(fs::path("data") / (sheet + ".csv")));
        publishSheet(platform::SheetKind::archived, "dM1_261220_01",
                     line.read("drives/d/Archiv/VRX/dM1_261220_01.csv"));
        plant.settle(std::chrono::seconds(5));
    }
    const auto before = testing::retained(broker, "looking-watcher");
    ASSERT_EQ(before.size(), 7u);
    const auto beforeTree = treeOf(line.path());
    for (const auto& command : commands(" --mqtt '" + broker.url() + "'")) {
        SCOPED_TRACE(command);
        const auto run = testing::runRotavist(command + at());
        EXPECT_LE(run.status, 2) << run.err; // a fault found, never a crash
        EXPECT_EQ(testing::retained(broker, "looking-watcher"), before);
        EXPECT_EQ(changes(beforeTree, treeOf(line.path())), std::vector<std::string>{});
    }
}

} // namespace
} // namespace rotavist
