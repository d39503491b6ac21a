/*
 * Runs the line simulator in a process of its own until SIGINT or SIGTERM. One event loop serves
 * the simulator and, with --mqtt, a broker feed for the same line. The signal handlers only set a
 * flag, which the main loop checks between short runs of the event loop before it stops the
 * simulator in the normal way.
 */
#include "simulate_command.h"

#include "line_arguments.h"
#include "publish_command.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/line/line_simulator.h"

#include <csignal>
#include <iostream>
#include <memory>

namespace rotavist::app {
namespace {

// A signal handler may do very little; writing a volatile sig_atomic_t is allowed. It is global
// because std::signal takes a plain function pointer, so the lambdas cannot capture anything.
volatile std::sig_atomic_t g_stop = 0;

int runSimulate(const SimulateArguments& arguments) {
    platform::HeadlessEventLoop loop;
    platform::LineSimulator simulator(arguments.line, loop,
                                      std::chrono::milliseconds(arguments.intervalMs));
    // Stays null without --mqtt. Declared after the loop it uses, so it is destroyed before it.
    std::unique_ptr<BrokerFeed> feed;
    if (!arguments.mqtt.empty())
        feed = std::make_unique<BrokerFeed>(arguments.line, arguments.mqtt, loop, "simulate");
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    std::cout << "simulating line " << arguments.line << " every " << arguments.intervalMs << " ms"
              << (feed ? " on " + feed->settings().address() : std::string()) << "; Ctrl+C stops"
              << std::endl;
    simulator.start();
    // The flag does not wake the loop, so the 200 ms slice sets how often it is looked at: shorter
    // means a quicker stop, longer fewer wakeups.
    while (g_stop == 0)
        loop.runFor(std::chrono::milliseconds(200));
    simulator.stop();
    return 0;
}

} // namespace

void addSimulateCommand(CLI::App& app, SimulateArguments& arguments, int& status) {
    auto* command = app.add_subcommand("simulate", "rewrite the line's current sheets as a "
                                                   "data logger would");
    command->add_option("--line", arguments.line, "line directory")->required();
    // From 10 ms to one hour (3600000 ms), which also keeps zero and negative intervals away from
    // the simulator.
    command->add_option("--interval", arguments.intervalMs, "milliseconds between rounds")
        ->check(CLI::Range(10, 3600000))
        ->capture_default_str();
    command->add_option("--mqtt", arguments.mqtt,
                        "also publish the sheets on the plant's broker, as a data logger would");
    command->footer("Examples:\n"
                    "  rotavist simulate --line /srv/line2\n"
                    "  rotavist simulate --line /srv/line2 --interval 1000\n"
                    "  rotavist simulate --line /srv/line2 --mqtt mqtt://broker/plant");
    command->callback([&arguments, &status] {
        try {
            status = runSimulate(arguments);
        } catch (const platform::LineError& e) {
            std::cerr << "rotavist simulate: " << e.what() << "\n";
            status = kBadInput;
        }
    });
}

} // namespace rotavist::app
