#include "rotavist/platform/line/line_host.h"
#include "rotavist/platform/line/sheet_publisher.h"

#include "broker_test_support.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using testing::MosquittoBroker;
using testing::runUntil;
using testing::TempLine;

// The archive picker a panel offers on the archive key, as show --json gives it.
nlohmann::json picker(LineHost& host, HeadlessEventLoop& loop) {
    host.answerShiftSelection(""); // withdrawn first, so that pressing offers it afresh
    loop.runUntilIdle();
    host.perform(parseOperatorAction("press:8"));
    loop.runUntilIdle();
    return host.describe()["objects"]["VRXShiftSelect"];
}

std::vector<std::string> shown(const nlohmann::json& picker) {
    std::vector<std::string> out;
    for (const auto& entry : picker["entries"])
        out.push_back(entry["text"].get<std::string>() + "=" +
                      entry["selection"].get<std::string>() +
                      (entry["readable"].get<bool>() ? "" : " (unreadable)"));
    return out;
}

class BrokerPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ROTAVIST_SKIP_UNLESS_BROKER();
        broker = std::make_unique<MosquittoBroker>();
        // The logger's line: its sheets, a garbled archived one and a stray name among them.
        logged.write("drives/d/Archiv/VRX/dM1_261222_01.csv", "a,\"b\n");
        logged.write("drives/d/Archiv/VRX/dM1_old.csv", "x\n");
        feed =
            std::make_unique<BrokerConnection>(loggerLoop, testing::settingsFor(*broker, "logger"));
        publisher = std::make_unique<SheetPublisher>(
            loggerLoop, *feed,
            SheetLocations{logged.path() / "data", logged.path() / "drives/d/Archiv/VRX"},
            testing::kSampleMachines, errors);
        ASSERT_TRUE(feed->settle(std::chrono::seconds(10))); // the broker has them all
        // The remote panel has neither the data folder nor the archive folder.
        std::filesystem::remove_all(panel.path() / "data");
        std::filesystem::remove_all(panel.path() / "drives/d/Archiv");
    }

    std::unique_ptr<LineHost> shownHost(const TempLine& line, const std::string& url) {
        LineOptions options{line.path(), {}};
        options.broker = {url, ""};
        auto host = std::make_unique<LineHost>(std::move(options), loop);
        host->createControl();
        host->show();
        loop.runUntilIdle();
        return host;
    }

    std::unique_ptr<MosquittoBroker> broker;
    TempLine logged;
    TempLine panel;
    HeadlessEventLoop loggerLoop;
    std::unique_ptr<BrokerConnection> feed;
    std::ostringstream errors;
    std::unique_ptr<SheetPublisher> publisher;
    HeadlessEventLoop loop;
};

TEST_F(BrokerPickerTest, APanelWithoutFilesOffersTheShiftsTheBrokerHoldsWithTheirTimes) {
    auto remote = shownHost(panel, broker->url());
    const auto onBroker = picker(*remote, loop);
    LineHost local({logged.path(), {}}, loop);
    local.createControl();
    local.show();
    loop.runUntilIdle();
    const auto onFiles = picker(local, loop);

    // The same entries as the logger's own files give: the running shift with its sheet's date
    // and times (the earlier current shifts are archived too, so listed as archived), the
    // archived shifts newest first, the garbled one and the stray name greyed; only the stray
    // name is the broker's name, without the file's extension.
    auto expected = shown(onFiles);
    ASSERT_EQ(expected.size(), 1u + 14u + 2u);
    EXPECT_EQ(expected.back(), "dM1_old.csv= (unreadable)");
    expected.back() = "dM1_old= (unreadable)";
    EXPECT_EQ(shown(onBroker), expected);
    ASSERT_EQ(onBroker["entries"].size(), expected.size());
    EXPECT_NE(expected[0].find("06:00\u201314:00=1"), std::string::npos) << expected[0];
    EXPECT_NE(expected[1].find("shift 1=22122601 (unreadable)"), std::string::npos);
    EXPECT_NE(expected[2].find("21.12.2026 22:00\u201306:00="), std::string::npos) << expected[2];
    EXPECT_NE(expected[2].find("=21122603"), std::string::npos) << expected[2];
    EXPECT_EQ(onBroker["status"], "17 entries: 1 current, 14 archived, 2 cannot be read");

    // Why a sheet cannot be had names where it is, as a file's does.
    const std::string reason = onBroker["entries"][1]["reason"];
    EXPECT_NE(reason.find("\"plant/machine/VRX1/archive/dM1_261222_01\" cannot be read: line 1"),
              std::string::npos)
        << reason;
    EXPECT_EQ(onBroker["entries"][16]["reason"], onFiles["entries"][16]["reason"]);
    EXPECT_TRUE(remote->reports().empty());
    EXPECT_EQ(errors.str(), "");
}

TEST_F(BrokerPickerTest, ShiftsArchivedLaterAreOfferedAndTheLastKnownOnesStayWhenTheBrokerGoes) {
    auto remote = shownHost(panel, broker->url());
    EXPECT_EQ(picker(*remote, loop)["entries"].size(), 17u);

    testing::publishSheet(*feed, "VRX1", SheetKind::archived, "dM1_261223_02",
                          logged.read("data/VRX1_2d.csv"));
    // Taken off the broker.
    testing::publishSheet(*feed, "VRX1", SheetKind::archived, "dM1_261217_01", "");
    ASSERT_TRUE(feed->settle(std::chrono::seconds(10)));
    ASSERT_TRUE(runUntil(loop, [&] {
        return shown(picker(*remote, loop))[1].find("=23122602") != std::string::npos;
    }));
    const auto later = picker(*remote, loop);
    const auto entries = shown(later);
    EXPECT_NE(entries[1].find("=23122602"), std::string::npos) << entries[1];
    EXPECT_NE(entries[1].find(" 22:00\u201306:00=23122602"), std::string::npos) << entries[1];
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::string& e) { return e.ends_with("=17122601"); }),
              0);

    broker->stop();
    ASSERT_TRUE(runUntil(loop, [&] { return !remote->broker()->connection().connected(); }));
    const auto cutOff = picker(*remote, loop);
    EXPECT_EQ(shown(cutOff), entries);
    const std::string status = cutOff["status"];
    EXPECT_NE(status.find("; the broker mqtt://127.0.0.1:"), std::string::npos) << status;
    EXPECT_NE(status.find("is not connected: the shifts it held last are listed"),
              std::string::npos)
        << status;
}

} // namespace
} // namespace rotavist::platform
