#include "export_command.h"

#include "progress_line.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/figures/output_file.h"
#include "rotavist/platform/figures/text_exports.h"
#include "rotavist/platform/figures/xlsx_export.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace rotavist::app {
namespace {

enum class Format { Csv, Json, Xlsx };

// --format, else the --out file's extension, else CSV.
Format chooseFormat(const ExportArguments& a) {
    std::string format = a.format;
    if (format.empty()) {
        const std::string extension = std::filesystem::path(a.out).extension().string();
        // "december.xlsx" gives xlsx, while "figures.txt" or no --out at all gives csv. The
        // comparison is case-sensitive, so "figures.JSON" gives csv too.
        format = extension == ".json" ? "json" : extension == ".xlsx" ? "xlsx" : "csv";
    }
    if (format == "csv")
        return Format::Csv;
    if (format == "json")
        return Format::Json;
    if (format == "xlsx")
        return Format::Xlsx;
    // Only a value typed after --format can get here; the names derived from the extension all
    // match above.
    throw std::invalid_argument("--format '" + format + "': write csv, json or xlsx");
}

platform::CsvStyle csvStyle(const ExportArguments& a) {
    platform::CsvStyle style;
    // A tab is hard to type in a shell, so a backslash followed by t, or the word tab, stands for
    // it. The size is counted in bytes: an empty delimiter is refused, and so is a character that
    // takes several bytes in UTF-8. Quotes and line breaks are refused because CSV needs them to
    // mark fields and rows.
    const std::string delimiter = a.delimiter == "\\t" || a.delimiter == "tab" ? "\t" : a.delimiter;
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\r" || delimiter == "\n")
        throw std::invalid_argument("--delimiter '" + a.delimiter +
                                    "': one character other than a quote or a line break");
    style.delimiter = delimiter[0];
    style.decimalPoint = a.decimalComma ? ',' : '.';
    if (style.delimiter == style.decimalPoint && style.delimiter == ',')
        std::cerr << "rotavist export: --decimal-comma with the delimiter ',' quotes every "
                     "share; --delimiter ';' is what comma locales expect\n";
    return style;
}

void write(const ExportArguments& a, Format format, const platform::MachineShifts& shifts) {
    const std::filesystem::path out = a.out.empty() ? platform::kStandardOutput : a.out;
    if (format == Format::Xlsx) {
        if (platform::isTerminal(out))
            throw std::invalid_argument("an xlsx export is binary: give --out FILE.xlsx or "
                                        "redirect standard output");
        platform::writeOutput(out, [&](const std::filesystem::path& file) {
            platform::xlsxExport(shifts, file, a.summary);
        });
        return;
    }
    if (format == Format::Json)
        platform::writeOutputText(out, a.summary ? platform::jsonSummary(shifts)
                                                 : platform::jsonExport(shifts));
    else
        platform::writeOutputText(out, a.summary ? platform::csvSummary(shifts, csvStyle(a))
                                                 : platform::csvExport(shifts, csvStyle(a)));
}

int runExport(const ExportArguments& a) {
    const platform::ShiftChoice choice = a.choice();
    const Format format = chooseFormat(a);
    if (format == Format::Csv)
        csvStyle(a); // bad options end before any sheet is read
    platform::HeadlessEventLoop loop;
    platform::LinePlatform platform(a.lineDir(), loop);
    const auto broker = a.broker(platform, loop);
    platform::ShiftSheets sheets(platform, a.machineOn(platform));
    ProgressLine progress("export", "archived shifts read");
    const auto gathered =
        platform::gatherShifts(sheets, choice, [&](std::size_t done, std::size_t total) {
            loop.runUntilIdle(); // the closed objects' last events, so none pile up
            progress(done, total);
        });
    for (const auto& skipped : gathered.skipped)
        std::cerr << "rotavist export: skipped " << skipped << "\n";
    if (gathered.shifts.shifts.empty()) {
        std::cerr << "rotavist export: nothing exported"
                  << (gathered.nothingBecause.empty() ? "" : ": " + gathered.nothingBecause)
                  << "\n";
        return kBadInput;
    }
    write(a, format, gathered.shifts);
    return gathered.skipped.empty() || a.allowSkipped ? 0 : 1;
}

} // namespace

void addExportCommand(CLI::App& app, ExportArguments& arguments, int& status) {
    auto* command = app.add_subcommand("export", "export shift figures as CSV, JSON or xlsx");
    arguments.addOptions(*command);
    command->add_option("--format", arguments.format, "csv, json or xlsx (default: by --out, csv)");
    command->add_option("--out", arguments.out,
                        "file to write (a file is replaced only when whole; - or none: standard "
                        "output)");
    command->add_option("--delimiter", arguments.delimiter, "CSV field delimiter (default ',')");
    command->add_flag("--decimal-comma", arguments.decimalComma,
                      "CSV numbers with a decimal comma");
    command->add_flag("--summary", arguments.summary,
                      "one line per shift with a column per speed class; in xlsx a summary sheet "
                      "with a trend chart before the shifts' sheets");
    command->add_flag("--allow-skipped", arguments.allowSkipped,
                      "exit 0 although some shifts were skipped");
    command->footer("Examples:\n"
                    "  rotavist export --line /srv/line2 --shift 1\n"
                    "  rotavist export --line /srv/line2 --archived --from 2026-12-01 --out "
                    "december.xlsx\n"
                    "  rotavist export --line /srv/line2 --archive 21122603 --format json\n"
                    "  rotavist export --line /srv/line2 --archived --last 30d --summary --out "
                    "month.csv");
    command->callback([&arguments, &status] {
        try {
            status = runExport(arguments);
        } catch (const std::invalid_argument& e) {
            std::cerr << "rotavist export: " << e.what() << "\n";
            status = kBadInput;
        } catch (const std::runtime_error& e) {
            // Unusable line, unknown machine, malformed choice, a file that cannot be written.
            std::cerr << "rotavist export: " << e.what() << "\n";
            status = kBadInput;
        }
    });
}

} // namespace rotavist::app
