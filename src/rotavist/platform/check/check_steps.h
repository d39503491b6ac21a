// The steps of a line check and what they hand on to each other: the machines, their
// settings as the control reads them, and the labels of the laid-out control.
#pragma once

#include "rotavist/core/services/module_context.h"
#include "rotavist/platform/check/check_platform.h"
#include "rotavist/platform/check/line_check.h"
#include "rotavist/platform/line/line_platform.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rotavist::platform {

struct MachineSettings {
    std::string designation;
    std::string topic;
};

// A label of the laid-out control at the line's resolution class.
struct LabelGeometry {
    Placement placement;
    FontAttributes font;
};

// The font a language gives the labels that follow the language.
struct LanguageFont {
    std::string name; // "Deutsch"
    std::string fontName;
    std::int16_t charset = 0;
};

struct LineContext {
    LineContext(LinePlatform& line, CheckPlatform& platform, ModuleContext& component,
                FaultList& faults, LineCheck& result)
        : line(line), platform(platform), component(component), faults(faults), result(result) {}

    LinePlatform& line;
    CheckPlatform& platform;
    ModuleContext& component;
    FaultList& faults;
    LineCheck& result;

    // Found by the steps, in order.
    std::int16_t machine = 0;           // the machine the control shows
    std::vector<std::int16_t> machines; // every machine checked, the shown one first
    std::map<std::int16_t, MachineSettings> settings;
    std::int16_t resolutionClass = 1280;
    std::int16_t archivMaxAgeInDays = 0;
    // The texts' places at each resolution class: labels by display name ("Zeit(3)"), the
    // title by its own ("Überschrift").
    std::map<std::int16_t, std::map<std::string, LabelGeometry>> labels;
    std::string layoutFile;         // the path the control opens it at
    std::vector<std::string> links; // every link text the control opens its sources on
    std::vector<LanguageFont> languageFonts;

    // The path relative to the line, '/' separated; the path itself when outside it.
    std::string relative(const std::filesystem::path& path) const;
    // The Windows path's file on the line's drives, relative; the Windows path when refused.
    std::string driveFile(const std::string& windowsPath) const;
    std::string machineText(std::int16_t number) const;
};

void checkVariables(LineContext& context);
void checkConfiguration(LineContext& context);
void checkControlRuns(LineContext& context);
void checkLayoutFile(LineContext& context);
void checkLanguages(LineContext& context);
void checkSheets(LineContext& context);

} // namespace rotavist::platform
