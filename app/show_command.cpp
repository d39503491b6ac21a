#include "show_command.h"

#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/platform/events/headless_event_loop.h"

#include <iomanip>
#include <iostream>
#include <stdexcept>

namespace rotavist::app {
namespace {

std::string text(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        return {};
    return object[key].get<std::string>();
}

bool visible(const nlohmann::json& object) {
    return object.is_object() && object.value("visible", false);
}

void printSummary(platform::LineHost& host, std::ostream& out) {
    const auto scene = host.describe();
    const auto& objects = scene["objects"];
    const auto& resolution = host.component().resolution();
    const auto* control = host.control();
    out << "Resolution " << resolution.resolutionText << ", shift key "
        << (control ? control->state().AngewaehlteSchicht : 0) << ", machine "
        << (control ? control->state().MaschinenBez : std::string()) << "\n";
    out << "Date " << text(objects["DatumAnzeige"], "caption") << ", times "
        << text(objects["ZeitAnzeige"], "caption") << "\n\n";
    out << std::left << std::setw(30) << text(objects["Über(1)"], "caption") << std::setw(10)
        << "time"
        << "bar\n";
    for (int i = 1; i <= 8; ++i) {
        const auto index = "(" + std::to_string(i) + ")";
        const auto& caption = objects["DrehBeschriftung" + index];
        if (!visible(caption))
            continue;
        const auto& bar = objects["DrehBalken" + index];
        out << std::setw(30) << text(caption, "caption") << std::setw(10)
            << text(objects["Zeit" + index], "caption") << bar.value("width", 0.0) << "\n";
    }
    const auto& total = objects["DrehGesammt"];
    out << std::setw(30) << "total" << (visible(total) ? text(total, "caption") : "-") << "\n";
    const auto& summary = objects["DurchZahl"];
    out << std::setw(30) << text(objects["DurchBeschriftung"], "caption")
        << (visible(summary) ? text(summary, "caption") : "-") << "\n";
    if (!host.messages().empty() || !host.reports().empty())
        out << "\n"
            << host.messages().size() << " message(s), " << host.reports().size()
            << " error report(s); see --json\n";
}

int runShow(const ShowArguments& arguments) {
    platform::HeadlessEventLoop loop;
    platform::LineHost host(arguments.lineOptions(), loop);
    const auto actions = arguments.operatorActions();
    host.createControl();
    loop.runUntilIdle();
    host.show();
    loop.runUntilIdle();
    for (const auto& action : actions) {
        host.perform(action);
        loop.runUntilIdle();
    }
    if (arguments.json)
        std::cout << host.describe().dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                  << "\n";
    else
        printSummary(host, std::cout);
    return 0;
}

} // namespace

void addShowCommand(CLI::App& app, ShowArguments& arguments, int& status) {
    auto* command = app.add_subcommand("show", "run the control headless and print what it shows");
    arguments.addLineOption(*command);
    arguments.addSetOption(*command);
    arguments.addDoOption(*command);
    command->add_flag("--json", arguments.json, "print every object, message, report and write");
    command->callback([&arguments, &status] {
        try {
            status = runShow(arguments);
        } catch (const std::invalid_argument& e) {
            std::cerr << "rotavist show: " << e.what() << "\n";
            status = kBadInput;
        } catch (const platform::LineError& e) {
            std::cerr << "rotavist show: " << e.what() << "\n";
            status = kBadInput;
        }
    });
}

} // namespace rotavist::app
