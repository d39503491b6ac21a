// The rotavist command on the plant's broker: a data logger's line published by `publish`,
// shown by `show --mqtt` on another panel, the secret in no output.
#include "rotavist/platform/broker/broker_connection.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "support/command_run.h"
#include "support/mosquitto_broker.h"
#include "support/sample_shift.h"
#include "support/temp_line.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace rotavist {
namespace {

using testing::CommandRun;
using testing::MosquittoBroker;
using testing::TempLine;

// The outputs are searched for this text at the end, so it must be one that no output would hold
// by chance.
constexpr const char* kSecret = "s3cr3t-Pass-phrase";

// Errors are merged into run.out, so the search for the secret covers them as well.
CommandRun rotavist(const std::string& arguments) {
    return testing::runRotavist(arguments, testing::Errors::Merged);
}

// A command running in the background until the test stops it, its output in a file.
class Background {
public:
    // Starts the program at once. argv holds the program, then pointers into the caller's strings,
    // and ends with the null pointer posix_spawn needs; the strings have to live just until the
    // constructor returns.
    Background(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
        std::vector<char*> argv{const_cast<char*>(ROTAVIST_BINARY)};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The order counts: descriptor 1 is opened on the file first and then copied to 2. The
        // other way round, errors would go to the test's own output.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The child inherits the test's environment, which is how the user name and password set
        // with setenv reach it.
        posix_spawn(&m_pid, ROTAVIST_BINARY, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Also ends the command when an ASSERT leaves the test early. As the temporary lines are
    // declared before it, their folders are still there at that moment.
    ~Background() { stop(); }
    // Asks the command to end and waits until it has, so its output file is complete afterwards. A
    // second call, such as the one from the destructor, finds no process and returns the kept
    // status.
    int stop() {
        if (m_pid <= 0)
            return m_status;
        ::kill(m_pid, SIGTERM);
        int raw = 0;
        ::waitpid(m_pid, &raw, 0);
        m_pid = 0;
        // A command killed by the signal gives -1. A test that expects 0 therefore also checks
        // that the command catches SIGTERM and ends in order.
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return m_status;
    }

private:
    pid_t m_pid = 0;
    int m_status = -1;
};

TEST(BrokerCommand, APanelShowsWhatTheLoggerPublishesAndNoOutputHoldsTheSecret) {
    ROTAVIST_SKIP_UNLESS_BROKER();
    MosquittoBroker broker({"plant", kSecret, false});
    ::setenv("ROTAVIST_MQTT_USERNAME", "plant", 1);
    ::setenv("ROTAVIST_MQTT_PASSWORD", kSecret, 1);
    TempLine logger;
    TempLine panel;
    // Without sheets of its own, the panel can have its figures from nowhere but the broker.
    std::filesystem::remove_all(panel.path() / "data");
    Background feed({"publish", "--line", logger.path().string(), "--mqtt", broker.url()},
                    logger.path() / "publish.out");

    // The panel waits for the broker's answer; the feed may still be starting: retry briefly.
    const std::string total = testing::SampleShift(logger.path(), "VRX1", 3).total();
    nlohmann::json view;
    CommandRun run;
    // Fifty tries with pauses of 100 ms give the feed at least five seconds to start. A run
    // without the figures still has to end with status 0.
    for (int attempt = 0; attempt < 50; ++attempt) {
        run = rotavist("show --json --line '" + panel.path().string() + "' --mqtt '" +
                       broker.url() + "' --station A --set 'Ch-1.intern<.angewaehlteschicht>=3'");
        ASSERT_EQ(run.status, 0) << run.out;
        // Error text is merged in and may stand before the JSON, so parsing starts at the first
        // brace.
        view = nlohmann::json::parse(run.out.substr(run.out.find('{')));
        if (view["objects"]["DrehGesammt"].value("caption", "") == total)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The loop also ends when the tries are used up; then this comparison fails and shows the last
    // caption.
    EXPECT_EQ(view["objects"]["DrehGesammt"]["caption"], total);
    EXPECT_EQ(view["broker"]["address"], broker.url());
    EXPECT_EQ(view["broker"]["connected"], true);

    // export and report read the same shifts from the broker as from the logger's files.
    const std::string onBroker = " --mqtt '" + broker.url() + "'";
    // Each choice runs once on the logger's files and once on the panel, which has no sheets, so
    // equal outputs mean that nothing was lost or changed on the way.
    for (const std::string choice : {"--shift 3 --format json", "--archived --format csv"}) {
        SCOPED_TRACE(choice);
        const auto files =
            testing::runRotavist("export " + choice + " --line '" + logger.path().string() + "'");
        const auto fromBroker = testing::runRotavist("export " + choice + " --line '" +
                                                     panel.path().string() + "'" + onBroker);
        EXPECT_EQ(fromBroker.status, 0) << fromBroker.err;
        EXPECT_EQ(fromBroker.out, files.out);
        // Two empty outputs would be equal too.
        EXPECT_FALSE(files.out.empty());
    }
    const auto report =
        rotavist("report --shift 3 --out '" + (panel.path() / "report.pdf").string() +
                 "' --line '" + panel.path().string() + "'" + onBroker);
    EXPECT_EQ(report.status, 0) << report.out;
    // Its connections in one process do not push each other off the broker.
    EXPECT_EQ(report.out.find("is gone"), std::string::npos) << report.out;
    // The feed is stopped before its output is read below, so that what it writes while ending is
    // searched as well.
    EXPECT_EQ(feed.stop(), 0);
    ::unsetenv("ROTAVIST_MQTT_USERNAME");
    ::unsetenv("ROTAVIST_MQTT_PASSWORD");

    // A password in the address is refused without being repeated.
    const CommandRun refused =
        rotavist("show --line '" + panel.path().string() + "' --mqtt 'mqtt://plant:" + kSecret +
                 "@127.0.0.1:" + std::to_string(broker.port()) + "/plant'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("must not hold a user name or password"), std::string::npos)
        << refused.out;

    // Gathers the outputs of both sides. The panel's error log exists only if something was
    // logged, and an empty text stands in for it otherwise.
    for (const std::string& output :
         {run.out, refused.out, report.out, logger.read("publish.out"),
          std::filesystem::exists(panel.path() / "errors.log") ? panel.read("errors.log")
                                                               : std::string()})
        EXPECT_EQ(output.find(kSecret), std::string::npos) << output;
}

TEST(BrokerCommand, SimulateFeedsTheBrokerAsADataLoggerWould) {
    ROTAVIST_SKIP_UNLESS_BROKER();
    MosquittoBroker broker;
    TempLine line;
    platform::HeadlessEventLoop loop;
    // The settings come from the broker's address, as for the command; the client id is set
    // because a broker drops a connection when another one arrives with the same id.
    auto settings = platform::parseBrokerUrl(broker.url());
    settings.clientId = "watcher";
    platform::BrokerConnection watcher(loop, settings);
    std::vector<std::string> versions; // of VRX1_1d, as the broker passes them on
    watcher.subscribe("plant/machine/VRX1/sheet/VRX1_1d",
                      [&](const platform::BrokerConnection::Message& m) {
                          // A payload equal to the previous one is no new version, so a sheet sent
                          // again unchanged doesn't count towards the three.
                          if (versions.empty() || versions.back() != m.payload)
                              versions.push_back(m.payload);
                      });
    Background simulator(
        {"simulate", "--interval", "100", "--line", line.path().string(), "--mqtt", broker.url()},
        line.path() / "simulate.out");
    // Messages arrive while the loop runs, so it is run in short steps until three versions are
    // there. At an interval of 100 ms that is soon the case; after ten seconds the test fails
    // instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (versions.size() < 3 && std::chrono::steady_clock::now() < deadline)
        loop.runFor(std::chrono::milliseconds(20));
    EXPECT_GE(versions.size(), 3u) << "the first sheet and two simulated rounds";
    // Stopping comes first, so the output read in the next check is complete.
    EXPECT_EQ(simulator.stop(), 0) << line.read("simulate.out");
    EXPECT_NE(line.read("simulate.out").find(broker.url()), std::string::npos);
}

} // namespace
} // namespace rotavist
