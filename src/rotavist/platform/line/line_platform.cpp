/*
 * Provides the services of one line directory to the control: settings, variables, files,
 * pictures, sheets and the error log. Construction reads line.json, opens the log, loads
 * variables.json and settles the source of the sheets, and a mistake in the line's files ends it
 * with a LineError. Afterwards the control asks for servers, resolvers and sheet objects through
 * the create methods, where a replacement plugged in by the host goes before the line's own.
 * Messages and reports are kept in bounded histories and handed on to the host's listeners, while
 * reports and notes share one log file.
 */
#include "rotavist/platform/line/line_platform.h"

#include "rotavist/core/base/date_serial.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/core/services/module_context.h"
#include "rotavist/platform/components/error_message_component.h"
#include "rotavist/platform/framework/picture_file.h"
#include "rotavist/platform/json/malformed_json.h"
#include "rotavist/platform/line/file_sheet_sources.h"
#include "rotavist/platform/line/journal_line.h"
#include "rotavist/platform/line/sheet_source_kinds.h"
#include "rotavist/platform/profile/case_insensitive_path.h"
#include "rotavist/platform/profile/file_text_file.h"
#include "rotavist/platform/profile/line_file.h"
#include "rotavist/platform/profile/line_path_resolver.h"
#include "rotavist/platform/profile/remembering_path_resolver.h"
#include "rotavist/platform/variables/watched_variable_server.h"

#include <nlohmann/json.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <system_error>

namespace rotavist::platform {
namespace {

using names::kKavrinIni;

constexpr std::uintmax_t kLargestSettingsFile = 1024 * 1024;

// A FIFO would block the reading for ever and a directory cannot be parsed; both are mistakes
// in the line, not files to read.
void checkRegularFile(const std::filesystem::path& file) {
    // The error_code form makes a missing or unreachable path count as not regular, so the caller
    // gets a LineError rather than a filesystem exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw LineError("'" + file.string() + "' is not a regular file");
}

// Lets the constructor check the directory within its first initialiser, before the settings,
// drives and profile are read from it.
std::filesystem::path checkedLineDir(std::filesystem::path lineDir) {
    requireLineDirectory(lineDir);
    return lineDir;
}

std::map<std::string, std::string> fontSubstitutes(const nlohmann::json& table,
                                                   const std::filesystem::path& file) {
    const auto refused = [&file] {
        return LineError("'" + file.string() +
                         "': fontSubstitutes must map font names to installed font names, "
                         "e.g. {\"Lucida Sans Unicode\": \"DejaVu Sans Condensed\"}");
    };
    // One bad entry refuses the whole table, so a mistyped font is reported at start-up instead of
    // being passed over; an empty object is accepted and gives no substitutes.
    if (!table.is_object())
        throw refused();
    std::map<std::string, std::string> substitutes;
    for (const auto& [name, installed] : table.items()) {
        if (!installed.is_string() || name.empty() || installed.get<std::string>().empty())
            throw refused();
        substitutes[name] = installed.get<std::string>();
    }
    return substitutes;
}

// A whole number of the settings from least to most, or the fallback when it is not given.
std::uintmax_t wholeSetting(const nlohmann::json& json, const char* key, std::uintmax_t fallback,
                            std::uintmax_t least, std::uintmax_t most,
                            const std::filesystem::path& file) {
    const auto it = json.find(key);
    if (it == json.end())
        return fallback;
    // The type is tested first because get would throw on a string. The parser stores only whole
    // numbers without a sign as unsigned, so -1, 5.0, "5" and null are refused, while both bounds
    // themselves are accepted.
    if (!it->is_number_unsigned() || it->get<std::uintmax_t>() < least ||
        it->get<std::uintmax_t>() > most)
        throw LineError("'" + file.string() + "': " + key + " must be a whole number from " +
                        std::to_string(least) + " to " + std::to_string(most));
    return it->get<std::uintmax_t>();
}

// Starts from the defaults of LineSettings and replaces what the file names, so an absent key
// keeps its default. Mistakes in the file come out as LineError with the file's name in front.
LineSettings readSettings(const std::filesystem::path& file) {
    LineSettings settings;
    LineFileText read;
    try {
        read = readLineFile(file, kLargestSettingsFile);
    } catch (const LineFileRefused& refused) {
        // A line without line.json is valid and runs on the defaults; a file that exists but
        // cannot be used is an error.
        if (refused.missing())
            return settings;
        throw LineError("'" + file.string() + "' " + refused.what());
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(read.text);
    } catch (const nlohmann::json::exception& e) {
        throw LineError("'" + file.string() + "': " + malformedJson(read.text, e));
    }
    try {
        if (!json.is_object())
            throw LineError("'" + file.string() + "' must hold one JSON object");
        settings.twipsPerPixel = json.value("twipsPerPixel", settings.twipsPerPixel);
        // Read as a string and measured in bytes: "," is taken, while "" and a character of
        // several UTF-8 bytes are refused.
        const auto point = json.value("decimalPoint", std::string(1, settings.decimalPoint));
        if (point.size() != 1)
            throw LineError("'" + file.string() + "': decimalPoint must be one character");
        settings.decimalPoint = point[0];
        settings.language = json.value("language", settings.language);
        settings.name = json.value("name", settings.name);
        settings.reportsDir = json.value("reportsDir", settings.reportsDir.string());
        if (json.contains("fontSubstitutes"))
            settings.fontSubstitutes = fontSubstitutes(json["fontSubstitutes"], file);
        settings.sheetSettleMs =
            wholeSetting(json, "sheetSettleMs", settings.sheetSettleMs, 0, 10000, file);
        settings.errorLogMaxBytes =
            wholeSetting(json, "errorLogMaxBytes", settings.errorLogMaxBytes, 4096,
                         std::uintmax_t(1) << 40, file);
        settings.sheetSource = json.value("sheetSource", settings.sheetSource);
        settings.mqtt = json.value("mqtt", settings.mqtt);
        // A relative name counts from the folder of line.json, not from the process's working
        // directory. An empty name stays empty, since joining it would yield the folder itself and
        // look like a file that was given.
        const auto lineFile = [&](const char* key) {
            const std::filesystem::path named = json.value(key, std::string());
            return named.empty() || named.is_absolute() ? named : file.parent_path() / named;
        };
        settings.mqttCredentials = lineFile("mqttCredentials");
        settings.mqttCa = lineFile("mqttCa");
        settings.mqttStartBoundMs =
            wholeSetting(json, "mqttStartBoundMs", settings.mqttStartBoundMs, 0, 60000, file);
        settings.statusBand = json.value("statusBand", settings.statusBand);
        settings.staleAfterSeconds =
            wholeSetting(json, "staleAfterSeconds", settings.staleAfterSeconds, 1,
                         7 * date_serial::kSecondsPerDay, file);
    } catch (const nlohmann::json::exception& e) {
        // Reached when a key holds the wrong type, such as a number for "language": value() falls
        // back to the default only when the key is absent.
        throw LineError("'" + file.string() + "': " + e.what());
    }
    // Compared part by part, so "logs/../x" is refused though it would stay inside, while a folder
    // called "a..b" is accepted.
    const auto& reports = settings.reportsDir;
    if (reports.empty() || reports.is_absolute() ||
        std::find(reports.begin(), reports.end(), "..") != reports.end())
        throw LineError("'" + file.string() +
                        "': reportsDir must be a folder inside the line directory");
    // Zero is refused and 1440, one pixel per inch, is still taken. Written as a negation so that
    // a NaN would fail as well.
    if (!(settings.twipsPerPixel > 0 && settings.twipsPerPixel <= 1440))
        throw LineError("'" + file.string() + "': twipsPerPixel must lie between 0 and 1440");
    return settings;
}

// The archive folder the line's configuration names, where archived sheets are found. It is
// mapped only when an archived sheet is opened: a folder that cannot be used fails that Open
// alone, while the current shifts are served as ever.
SheetLocations::ArchiveFolder archiveFolder(WindowsProfile& profile, const DriveMap& drives) {
    char buffer[256] = {};
    const auto count = profile.GetPrivateProfileStringA(
        names::kGeneralSection, names::kArchivDirEntry, "", buffer, sizeof buffer, kKavrinIni);
    // A missing entry and an empty one both give a count of 0 and so the default folder.
    std::string configured = count == 0 ? names::kDefaultArchivDir : std::string(buffer, count);
    // The entry is read once, here, and the drive map is copied, so the returned function does not
    // depend on the profile or the caller's map.
    return [configured = std::move(configured), drives] {
        try {
            return drives.map(configured);
        } catch (const Failure& failure) {
            // Keeps the number and source of the failure and only puts the entry and its file in
            // front of the text, so handlers that go by number still work.
            throw Failure(failure.number(),
                          std::string(names::kArchivDirEntry) + " of " + kKavrinIni + ": " +
                              failure.description(),
                          failure.source());
        }
    };
}

} // namespace

// Also usable before a platform is made; a path that cannot be examined is reported like one that
// does not exist.
void requireLineDirectory(const std::filesystem::path& lineDir) {
    std::error_code error;
    if (!std::filesystem::is_directory(lineDir, error))
        throw LineError("line directory '" + lineDir.string() +
                        "' does not exist or is not a directory");
}

// Initialisers read members set before them: the settings need the checked directory, the profile
// the drives, the file locations the profile. C++ initialises in the order of declaration, so
// reordering the members in the class can break this.
LinePlatform::LinePlatform(std::filesystem::path lineDir, EventLoop& loop, LineUse use)
    : m_lineDir(checkedLineDir(std::move(lineDir))), m_use(std::move(use)),
      m_settings(readSettings(m_lineDir / "line.json")), m_drives(DriveMap::forLine(m_lineDir)),
      m_profile(m_drives, {m_lineDir}), m_variables(std::make_shared<MemoryVariableServer>()),
      m_fileLocations(m_lineDir / "data", archiveFolder(m_profile, m_drives)),
      m_twipsX(m_settings.twipsPerPixel), m_twipsY(m_settings.twipsPerPixel), m_loop(loop) {
    // Only a panel writes to the line's own error log; another host logs to the file its LineUse
    // names. The size limit comes from the settings read above.
    m_log = std::make_shared<LogFile>(m_use.panel ? errorLogFile() : m_use.log,
                                      m_settings.errorLogMaxBytes, m_use.errors);
    m_variables->setWriteLimit(kHistoryLimit);
    // Without variables.json the line starts with no variables: the control reports each one
    // it cannot read. An HMI's own server usually replaces them anyway.
    const auto variablesFile = m_lineDir / "variables.json";
    std::error_code error;
    // Does not follow links, so a dangling link counts as present and is refused below, rather
    // than passing for a line without variables.
    if (std::filesystem::symlink_status(variablesFile, error).type() !=
        std::filesystem::file_type::not_found) {
        checkRegularFile(variablesFile);
        try {
            m_variables->loadFile(variablesFile);
        } catch (const Failure& failure) {
            throw LineError(failure.description());
        }
    }
    // The callback writes straight to the log, not to the reports, so an unreadable sheet does not
    // show up as an error of the control. It holds this object's address and uses the log made
    // above.
    m_sheetDiagnostics = std::make_unique<SheetDiagnostics>(
        m_lineDir.string(), [this](const SheetDiagnostic& diagnostic, bool) {
            const ErrorReport line{static_cast<double>(diagnostic.number), diagnostic.text,
                                   kDiagnosticsSource, diagnostic.source};
            m_log->append(
                ErrorMessageComponent::formatLine(std::chrono::system_clock::now(), line));
            if (m_noteListener)
                m_noteListener();
        });
    // Done last, because a registered kind receives the whole platform and may use what was set up
    // before.
    m_chosenSources = chosenSources();
}

std::shared_ptr<SheetSources> LinePlatform::chosenSources() {
    const std::string& kind = m_settings.sheetSource;
    // The file kind is handled here and the others are looked up by name. An unknown kind stops
    // the start instead of falling back to files, which could show sheets from the wrong place.
    if (kind == kFileSheetSources)
        return std::make_shared<FileSheetSources>(
            m_loop, m_fileLocations, std::chrono::milliseconds(m_settings.sheetSettleMs));
    if (const SheetSourceKind make = findSheetSourceKind(kind))
        return make(*this);
    std::string known;
    // Builds the list for the message: the names a and b give 'a', 'b', with the comma only from
    // the second on.
    for (const std::string& name : sheetSourceKindNames())
        known += (known.empty() ? "'" : ", '") + name + "'";
    throw LineError("'" + (m_lineDir / "line.json").string() + "': sheetSource '" + kind +
                    "' is no kind of sheet source: write " + known);
}

std::shared_ptr<DataAcquisitionObject>
LinePlatform::createSheetObject(std::shared_ptr<DataAcquisitionSink> sink) {
    // The sheet object gets a plain pointer to the diagnostics, which stay owned here, so it must
    // not use them after the platform is gone.
    return std::make_shared<SheetDataAcquisition>(m_loop, sheetSources().create(), std::move(sink),
                                                  m_sheetDiagnostics.get());
}

// One limit applies to three histories, each counted on its own: messages, reports and variable
// writes. The log file has its own bound in bytes.
void LinePlatform::setHistoryLimit(std::size_t limit) {
    m_messages.setLimit(limit);
    m_reports.setLimit(limit);
    m_variables->setWriteLimit(limit);
}

void LinePlatform::messageBox(const std::string& text) {
    // Recorded before the hook runs, so a hook that reads the history already finds this text. The
    // hook's flag is false here and true for an information box.
    m_messages.push(text);
    if (m_messageBoxHook)
        m_messageBoxHook(text, false);
}

void LinePlatform::informationBox(const std::string& text) {
    m_messages.push(text);
    if (m_messageBoxHook)
        m_messageBoxHook(text, true);
}

std::shared_ptr<AutomationObject> LinePlatform::loadPicture(const std::string& path) {
    // A loader set by the host replaces the line's own picture store entirely; there is no
    // fallback when it fails.
    if (m_pictureLoader)
        return m_pictureLoader(path);
    return m_pictures.load(path);
}

std::string LinePlatform::moduleFileName() {
    // The control takes its name from the file of the module that holds it.
    Dl_info info{};
    // Asks the dynamic linker which module holds a function of the core: the shared library if the
    // core is in one, otherwise the program itself.
    if (dladdr(reinterpret_cast<void*>(&rotavist::fileStem), &info) == 0 ||
        info.dli_fname == nullptr)
        throw Failure(err::kFileNotFound, "The control's module file cannot be found");
    return info.dli_fname;
}

std::unique_ptr<TextFile> LinePlatform::openTextFile(const std::string& path) {
    // The qualification is needed: unqualified, the name would find this method first and call
    // itself without end.
    return platform::openTextFile(path);
}

std::shared_ptr<DataAcquisitionObject>
LinePlatform::createDataAcquisitionObject(std::shared_ptr<DataAcquisitionSink> sink) {
    // A factory set by the host takes over all acquisition objects; otherwise they come from the
    // line's sheet sources.
    if (m_acquisitionFactory)
        return m_acquisitionFactory(std::move(sink));
    return createSheetObject(std::move(sink));
}

std::shared_ptr<VariableServer> LinePlatform::createVariableServer() {
    // The server is chosen at the time of the call: one plugged in later serves only the objects
    // created after it, and earlier ones keep theirs.
    auto server =
        m_variableServer ? m_variableServer : std::static_pointer_cast<VariableServer>(m_variables);
    // Wrapped so that writes through any such object reach the listener. The listener is looked up
    // at each write, so it may be set after the server was handed out.
    return std::make_shared<WatchedVariableServer>(std::move(server), [this](const auto& name) {
        if (m_writeListener)
            m_writeListener(name);
    });
}

std::shared_ptr<PathResolver> LinePlatform::createPathResolver() {
    // A new resolver for each call, so what one caller's resolver remembers is not shared with
    // another's.
    return std::make_shared<RememberingPathResolver>(
        componentsDir(), std::make_unique<LinePathResolver>(componentsDir()));
}

void LinePlatform::logNote(double number, const std::string& text, const std::string& source,
                           bool informative) {
    const bool prefixed = informative && !m_reportPrefix.empty();
    // Informative notes go out at the info level for this one entry, and the report prefix is put
    // back afterwards. Without a report prefix the host wants plain lines, so none is added.
    if (prefixed)
        m_log->setErrorsPrefix(journalPrefix(Priority::Info));
    // A short-lived component writes the note in the same format as the control's errors. Its
    // empty callback keeps the note out of the reports, so only the log and the note listener
    // learn of it.
    ErrorMessageComponent log(m_log, {});
    std::vector<Value> args{Value(number), Value(text), Value(source), Value(std::string())};
    log.callByName("ErrMessage", args);
    std::vector<Value> none;
    log.callByName("CloseMe", none);
    if (prefixed)
        m_log->setErrorsPrefix(m_reportPrefix);
    if (m_noteListener)
        m_noteListener();
}

std::shared_ptr<AutomationObject> LinePlatform::createErrorMessageComponent() {
    // Components made here share the one log. Each report enters the history before the listener
    // hears of it, so the listener can already read it there.
    return std::make_shared<ErrorMessageComponent>(m_log, [this](const ErrorReport& report) {
        m_reports.push(report);
        if (m_reportListener)
            m_reportListener(report);
    });
}

} // namespace rotavist::platform
