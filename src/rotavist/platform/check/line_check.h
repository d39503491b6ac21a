// Reads a line directory as the control would and lists every configuration fault before an
// operator meets it: process variables, Kavrin.ini, the archive folder, the pictures of each
// resolution class, the layout file, the language tables and the current sheets.
#pragma once

#include "rotavist/platform/check/line_fault.h"
#include "rotavist/platform/framework/placement.h"
#include "rotavist/platform/framework/scene_font.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rotavist::platform {

// A text the control would place in a label, for the host to measure in its fonts.
struct PlacedText {
    std::string file; // where the text comes from, relative to the line
    std::string where;
    std::string text;
    std::string label;    // "DrehBeschriftung(3)"
    std::string language; // the language whose font the label carries, or empty
    FontAttributes font;
    Placement placement; // the label's, in twips
    float twipsPerPixel = 15;
    int resolutionClass = 1280;
};

struct LineCheck {
    std::vector<LineFault> faults;
    // What could not be checked, and why.
    std::vector<std::string> notes;
    // The captions and figures at the line's resolution class, one entry per text and label.
    std::vector<PlacedText> placedTexts;
    // The line's font names and the installed fonts the host draws for them.
    std::map<std::string, std::string> fontSubstitutes;
};

// Throws LineError when the directory does not exist (no line at all); every other problem
// is a fault of the result.
LineCheck checkLine(const std::filesystem::path& lineDir);

} // namespace rotavist::platform
