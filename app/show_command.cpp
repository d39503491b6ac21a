/*
 * Runs the control without a window, plays the operator actions given with --do and prints the
 * result. runShow drives a LineHost and its event loop step by step, then either dumps the host's
 * description as JSON or lets printSummary read the scene and the control's state into a text
 * table. The small helpers in between accept missing labels and bars, so an incomplete scene still
 * prints.
 */
#include "show_command.h"

#include "rotavist/core/base/characters.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/figures/output_file.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"

#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace rotavist::app {
namespace {

constexpr std::size_t kCaptionColumn = 30;
constexpr std::size_t kTimeColumn = 10;

// The control's labels and bars as the scene holds them; a missing one shows nothing.
const platform::SceneLabel* label(const platform::Scene& scene, child::ChildName name,
                                  int index = kNoIndex) {
    // The cast gives null for an object of another type as well as for one that was not found, so
    // callers have one case to handle.
    return dynamic_cast<const platform::SceneLabel*>(scene.find(name.text, index));
}

std::string caption(const platform::SceneLabel* label) {
    return label ? label->caption() : std::string();
}

// The text in a column of width characters (not bytes: "Stück" and Arabic headings are several
// bytes a letter), always followed by at least one space.
std::string column(const std::string& text, std::size_t width) {
    // "Stück" counts as 5 characters though it has 6 bytes in UTF-8, so at width 30 it gets 25
    // spaces. A text of 30 characters or more is not cut: it gets one space and pushes the rest of
    // its row to the right.
    const std::size_t length = characterCount(text);
    return text + std::string(length < width ? width - length : 1, ' ');
}

// A missing label counts as hidden, so a true result also tells the caller that the pointer is not
// null.
bool visible(const platform::SceneLabel* label) {
    return label && label->placement().visible;
}

double barWidth(const platform::Scene& scene, int i) {
    const auto* bar =
        dynamic_cast<const platform::SceneShape*>(scene.find(child::kDrehBalken.text, i));
    return bar ? static_cast<double>(bar->placement().width) : 0.0;
}

// A bar's width in twips and as a share of the full bar the layout gave the control.
std::string barText(double width, double fullWidth) {
    // A width of 1500 with a full bar of 6000 gives "1500 (25.0 %)". The width is written before
    // std::fixed is set and so keeps the default format. Without a full width the share is left
    // out, which also avoids dividing by zero.
    std::ostringstream text;
    text << width;
    if (fullWidth > 0)
        text << " (" << std::fixed << std::setprecision(1) << 100.0 * width / fullWidth << " %)";
    return text.str();
}

void printSummary(platform::LineHost& host, std::ostream& out) {
    using namespace child;
    const platform::Scene& scene = host.scene();
    const auto& resolution = host.context().resolution();
    // May be null; the summary then falls back to shift key 0, an empty machine name and bars
    // without a share.
    const auto* control = host.control();
    out << "Resolution " << resolution.resolutionText << ", shift key "
        << (control ? control->state().AngewaehlteSchicht : 0) << ", machine "
        << (control ? control->state().MaschinenBez : std::string()) << "\n";
    out << "Date " << caption(label(scene, kDatumAnzeige)) << ", times "
        << caption(label(scene, kZeitAnzeige)) << "\n\n";
    const double fullBar = control ? control->state().BalkenMax : 0;
    out << column(caption(label(scene, kUeber, 1)), kCaptionColumn) << column("time", kTimeColumn)
        << "bar (twips, % of the full bar)\n";
    // Rows count from 1, as do the scene's indexes. A row whose caption is missing or hidden is
    // left out entirely, whereas the totals below keep their line and show "-".
    for (int i = 1; i <= kRows; ++i) {
        const auto* rowCaption = label(scene, kDrehBeschriftung, i);
        if (!visible(rowCaption))
            continue;
        out << column(caption(rowCaption), kCaptionColumn)
            << column(caption(label(scene, kZeit, i)), kTimeColumn)
            << barText(barWidth(scene, i), fullBar) << "\n";
    }
    const auto* total = label(scene, kDrehGesammt);
    out << column("total", kCaptionColumn) << (visible(total) ? caption(total) : "-") << "\n";
    const auto* summary = label(scene, kDurchZahl);
    out << column(caption(label(scene, kDurchBeschriftung)), kCaptionColumn)
        << (visible(summary) ? caption(summary) : "-") << "\n";
    // Sheet problems, messages and error reports appear only when there are some, each block set
    // off by a blank line. Error reports are merely counted here.
    const auto diagnostics = host.platform().sheetDiagnostics().current();
    if (!diagnostics.empty())
        out << "\nSheets that cannot be read:\n";
    for (const auto& diagnostic : diagnostics)
        out << "  " << diagnostic.source << ": " << diagnostic.text << "\n";
    if (!host.messages().empty())
        out << "\n";
    for (const auto& message : host.messages())
        out << "Message: " << message << "\n";
    if (!host.reports().empty())
        out << "\n" << host.reports().size() << " error report(s); see --json or --log FILE\n";
}

int runShow(const ShowArguments& arguments) {
    platform::HeadlessEventLoop loop;
    // The options must be complete before they are moved into the host, so the log file is set
    // first.
    platform::LineOptions options = arguments.lineOptions(LineAccess::Looking);
    options.use.log = arguments.log;
    platform::LineHost host(std::move(options), loop);
    // One run prints everything that happened in it.
    host.platform().setHistoryLimit(platform::LinePlatform::kUnbounded);
    // Collected before the control is created, so an exception raised here ends the run before it
    // has started.
    const auto actions = arguments.operatorActions();
    host.createControl();
    // The loop is drained after creation, after showing and after each action, so every step
    // starts from a settled control and the output reflects the last action's effects.
    loop.runUntilIdle();
    host.show();
    loop.runUntilIdle();
    for (const auto& action : actions) {
        host.perform(action);
        loop.runUntilIdle();
    }
    // The whole text is built in memory first; a failure while describing the host therefore
    // leaves no half-written output.
    std::ostringstream out;
    if (arguments.json)
        out << host.describe().dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
    else
        printSummary(host, out);
    platform::writeOutputText(platform::kStandardOutput, out.str());
    return 0;
}

} // namespace

void addShowCommand(CLI::App& app, ShowArguments& arguments, int& status) {
    auto* command = app.add_subcommand("show", "run the control headless and print what it shows");
    arguments.addLineOption(*command);
    arguments.addSetOption(*command);
    arguments.addDoOption(*command);
    arguments.addBrokerOptions(*command);
    command->add_flag("--json", arguments.json, "print every object, message, report and write");
    command->add_option("--log", arguments.log,
                        "also append the log lines (reports, notes) to FILE; show never writes "
                        "the line's errors.log");
    command->footer("Examples:\n"
                    "  rotavist show\n"
                    "  rotavist show --line /srv/line2 --do press:3 --do language:de\n"
                    "  rotavist show --set 'parameter<.aufloesung>=1024' --do press:8 "
                    "--do pick:21122603 --json");
    // The argument errors derive from std::invalid_argument, which is no runtime_error, hence two
    // handlers with the same exit status.
    command->callback([&arguments, &status] {
        try {
            status = runShow(arguments);
        } catch (const std::invalid_argument& e) {
            std::cerr << "rotavist show: " << e.what() << "\n";
            status = kBadInput;
        } catch (const std::runtime_error& e) {
            // A line that cannot be used, standard output that cannot be written.
            std::cerr << "rotavist show: " << e.what() << "\n";
            status = kBadInput;
        }
    });
}

} // namespace rotavist::app
