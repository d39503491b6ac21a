// The platform services of one line installation on this machine: message boxes and pictures
// through the host's hooks, profile functions on the line's drive tree, the line's process
// variables, sheets, path resolver and error log.
#pragma once

#include "rotavist/core/outside/platform_services.h"
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"
#include "rotavist/platform/acquisition/sheet_diagnostics.h"
#include "rotavist/platform/acquisition/sheet_locations.h"
#include "rotavist/platform/components/error_report_record.h"
#include "rotavist/platform/components/log_file.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/line/remembered_pictures.h"
#include "rotavist/platform/line/sheet_sources.h"
#include "rotavist/platform/profile/drive_map.h"
#include "rotavist/platform/profile/windows_profile.h"
#include "rotavist/platform/variables/history.h"
#include "rotavist/platform/variables/memory_variable_server.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotavist::platform {

// A line directory or one of its files that cannot be used; the command ends with status 2.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws LineError when the path is no directory, in the words every command uses for it.
void requireLineDirectory(const std::filesystem::path& lineDir);

// Host settings of a line (line.json): twips per pixel, the number format, the language and
// the installed fonts that stand in for the line's font names (a line's own table replaces
// the default one), the size of the error log, the settle time of sheets written in place,
// the kind of sheet source (sheet_source_kinds.h), and the plant's broker (its address, the files
// of its credentials and CA, the start-up bound, in ms, for the retained process variables);
// relative files are taken from the line directory.
struct LineSettings {
    float twipsPerPixel = 15;
    char decimalPoint = '.';
    std::string language = "en";
    // The plant's and line's name, as reports head their pages; empty for none.
    std::string name;
    // Where the panel's shift reports go, relative to the line directory.
    std::filesystem::path reportsDir = "reports";
    std::map<std::string, std::string> fontSubstitutes{
        {"Lucida Sans Unicode", "DejaVu Sans Condensed"}};
    // errors.log is moved to errors.log.1 before it would pass this size.
    std::uintmax_t errorLogMaxBytes = LogFile::kDefaultMaxBytes;
    // A sheet written in place is read once it has stayed the same this long.
    std::uintmax_t sheetSettleMs = SheetReading::kDefaultSettle.count();
    std::string sheetSource = "files";
    std::string mqtt;
    std::filesystem::path mqttCredentials;
    std::filesystem::path mqttCa;
    std::uintmax_t mqttStartBoundMs = 2000;
    // The panel's status band (data faults, the data's age), and the age from which the
    // running shift's data count as old.
    bool statusBand = true;
    std::uintmax_t staleAfterSeconds = 600;
};

// What a host may change of its line. A panel (run, demo) logs to the line's errors.log and
// publishes its process-variable writes on the plant's broker. Any other host only looks (show,
// check, snapshot, export, report): it leaves the line's files, its log and the broker as it
// found them; its log lines go to standard error, and to `log` when one is given, and its
// variable writes stay in the process.
struct LineUse {
    bool panel = false;
    std::filesystem::path log; // of a host that only looks; none when empty
    // Where the log lines are copied besides the file; standard error when null.
    std::ostream* errors = nullptr;
};

class LinePlatform : public PlatformServices {
public:
    // The text and whether it only informs (a report written) rather than warns.
    using MessageBox = std::function<void(const std::string&, bool informative)>;
    using PictureLoader = std::function<std::shared_ptr<AutomationObject>(const std::string&)>;

    // Reads line.json and variables.json, both optional; throws LineError naming the problem.
    LinePlatform(std::filesystem::path lineDir, EventLoop& loop, LineUse use = {});

    const std::filesystem::path& lineDir() const { return m_lineDir; }
    const LineSettings& settings() const { return m_settings; }
    const DriveMap& drives() const { return m_drives; }
    std::filesystem::path componentsDir() const { return m_lineDir / "components"; }
    std::filesystem::path languagesDir() const { return m_lineDir / "languages"; }
    std::filesystem::path errorLogFile() const { return m_lineDir / "errors.log"; }
    // Whether the host is a panel, which may write to its line and publish (LineUse).
    bool isPanel() const { return m_use.panel; }
    MemoryVariableServer& variables() { return *m_variables; }

    // Hooks of the host. Every message box is recorded before the hook runs (the headless
    // host has none: its boxes are answered at once).
    void setMessageBoxHook(MessageBox hook) { m_messageBoxHook = std::move(hook); }
    void setPictureLoader(PictureLoader loader) { m_pictureLoader = std::move(loader); }
    void setTwipsPerPixel(float x, float y) {
        m_twipsX = x;
        m_twipsY = y;
    }
    // Wraps or replaces the line's data-acquisition objects (benchmarks, tests); by default
    // they are createSheetObject's.
    using AcquisitionFactory =
        std::function<std::shared_ptr<DataAcquisitionObject>(std::shared_ptr<DataAcquisitionSink>)>;
    void setAcquisitionFactory(AcquisitionFactory factory) {
        m_acquisitionFactory = std::move(factory);
    }
    // Replaces the line's process variables (variables.json) with the HMI's own server; set it
    // before the control is created.
    void setVariableServer(std::shared_ptr<VariableServer> server) {
        m_variableServer = std::move(server);
    }
    // Where every reader of the line's sheets gets them: the kind line.json chose, or the
    // broker's while a panel is connected to one.
    SheetSources& sheetSources() { return m_pluggedSources ? *m_pluggedSources : *m_chosenSources; }
    // Replaces the chosen kind until called with null (the broker's connection does).
    void useSheetSources(std::shared_ptr<SheetSources> sources) {
        m_pluggedSources = std::move(sources);
    }
    // A new sheet-reading object on sheetSources(), its failures told to sheetDiagnostics().
    std::shared_ptr<DataAcquisitionObject>
    createSheetObject(std::shared_ptr<DataAcquisitionSink> sink);
    // Where the line's sheet files are, whatever kind serves the sheets (the publisher reads
    // them).
    const SheetLocations& fileLocations() const { return m_fileLocations; }
    // Why the sheets in use cannot be read; each change is also a line of the error log whose
    // source field is kDiagnosticsSource and whose procedure field is the sheet's source part.
    static constexpr const char* kDiagnosticsSource = "DataAcquisition";
    const SheetDiagnostics& sheetDiagnostics() const { return *m_sheetDiagnostics; }
    // The loop the line's objects raise their events through.
    EventLoop& loop() { return m_loop; }
    SheetDiagnostics& sheetDiagnostics() { return *m_sheetDiagnostics; }
    void setReportListener(std::function<void(const ErrorReport&)> listener) {
        m_reportListener = std::move(listener);
    }
    // Told the name of each process variable the control writes, after the write (also when
    // the server refused it); set it before the control is created.
    // Told after each line the platform logs of its own (a sheet's diagnostic, a note of the
    // broker's connection), which may change what a status band says.
    void setNoteListener(std::function<void()> listener) { m_noteListener = std::move(listener); }
    void setWriteListener(std::function<void(const std::string&)> listener) {
        m_writeListener = std::move(listener);
    }
    // Put before each report the error log copies to standard error (LineOptions::reportPrefix);
    // set it before the first report.
    void setReportPrefix(std::string prefix) {
        m_reportPrefix = prefix;
        m_log->setErrorsPrefix(std::move(prefix));
    }
    // A note of the line's own, made by no procedure of the control (its procedure field stays
    // empty): a line in the error log, through the line's one log so its bound holds, and on
    // standard error. No error report.
    // An informative note goes to standard error at the journal's information priority when
    // the reports carry a priority at all.
    void logNote(double number, const std::string& text, const std::string& source,
                 bool informative = false);

    // What happened: message boxes, error reports and (in variables()) variable writes. A
    // long-running host keeps the last kHistoryLimit of each; setHistoryLimit(kUnbounded)
    // keeps all, as a single scripted run wants.
    static constexpr std::size_t kHistoryLimit = 1000;
    static constexpr std::size_t kUnbounded = History<ErrorReport>::kUnbounded;
    void setHistoryLimit(std::size_t limit);
    const std::deque<std::string>& messages() const { return m_messages.entries(); }
    const std::deque<ErrorReport>& reports() const { return m_reports.entries(); }
    std::size_t droppedMessages() const { return m_messages.dropped(); }
    std::size_t droppedReports() const { return m_reports.dropped(); }

    // PlatformServices
    void messageBox(const std::string& text) override;
    // A message box that only informs: recorded and shown as any, told to the hook as such.
    void informationBox(const std::string& text);
    std::shared_ptr<AutomationObject> loadPicture(const std::string& path) override;
    ProfileFunctions& profileFunctions() override { return m_profile; }
    std::string moduleFileName() override;
    float twipsPerPixelX() override { return m_twipsX; }
    float twipsPerPixelY() override { return m_twipsY; }
    std::unique_ptr<TextFile> openTextFile(const std::string& path) override;
    std::shared_ptr<DataAcquisitionObject>
    createDataAcquisitionObject(std::shared_ptr<DataAcquisitionSink> sink) override;
    // The server the control is given: the HMI's or the line's, watched for writes.
    std::shared_ptr<VariableServer> createVariableServer() override;
    std::shared_ptr<PathResolver> createPathResolver() override;
    std::shared_ptr<AutomationObject> createErrorMessageComponent() override;

private:
    // The kind line.json names; throws LineError for a name no kind has.
    std::shared_ptr<SheetSources> chosenSources();

    std::filesystem::path m_lineDir;
    LineUse m_use;
    LineSettings m_settings;
    DriveMap m_drives;
    WindowsProfile m_profile;
    std::shared_ptr<MemoryVariableServer> m_variables;
    std::shared_ptr<VariableServer> m_variableServer;
    std::unique_ptr<SheetDiagnostics> m_sheetDiagnostics;
    SheetLocations m_fileLocations;
    std::shared_ptr<SheetSources> m_chosenSources;
    std::shared_ptr<SheetSources> m_pluggedSources;
    AcquisitionFactory m_acquisitionFactory;
    MessageBox m_messageBoxHook;
    std::string m_reportPrefix;
    PictureLoader m_pictureLoader;
    RememberedPictures m_pictures;
    float m_twipsX = 15;
    float m_twipsY = 15;
    std::function<void(const ErrorReport&)> m_reportListener;
    std::function<void(const std::string&)> m_writeListener;
    std::function<void()> m_noteListener;
    std::shared_ptr<LogFile> m_log;
    History<std::string> m_messages{kHistoryLimit};
    History<ErrorReport> m_reports{kHistoryLimit};
    EventLoop& m_loop;
};

} // namespace rotavist::platform
