// The kinds of sheet source a line's settings may choose by name ("sheetSource" in line.json):
// the line's files ("files", the default) and those an embedding adds. A panel on the plant's
// broker reads the broker's sheets instead, whatever the line chose.
#pragma once

#include "rotavist/platform/line/sheet_sources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::platform {

class LinePlatform;

// Makes a line's sources; the platform outlives them. May throw LineError saying why the line
// cannot use the kind.
using SheetSourceKind = std::function<std::shared_ptr<SheetSources>(LinePlatform&)>;

inline constexpr const char* kFileSheetSources = "files";

// Adds a kind, or replaces the one of that name; the files cannot be replaced. Lines made after
// it may choose it.
void addSheetSourceKind(const std::string& name, SheetSourceKind make);
// The kind of that name; null for the files and for a name no kind has.
SheetSourceKind findSheetSourceKind(const std::string& name);
// Every kind's name, the files first.
std::vector<std::string> sheetSourceKindNames();

} // namespace rotavist::platform
