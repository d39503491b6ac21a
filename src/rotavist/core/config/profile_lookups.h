// Single-value lookups in an INI-style profile file through the platform's profile functions,
// optionally after passing the file name through the path resolver.
#pragma once

#include "rotavist/core/config/lookup_options.h"
#include "rotavist/core/services/module_context.h"

#include <cstdint>
#include <string>

namespace rotavist {

// The entry's value cut to its low 16 bits, or -1 when the file, section or entry is missing
// (with showMessage: "File '<file>' or Section [<section>] or Entry '<entry>' not found", the
// file as passed). A failure of the resolver or the profile call is reported
// ("LoadIniInteger") and gives 0 without a message.
std::int16_t LoadIniInteger(ModuleContext& context, const std::string& section,
                            const std::string& entry, const std::string& file, FilePath filePath,
                            IfMissing ifMissing);

// The entry's value, at most 254 characters, or the empty text when nothing was found or the
// value is empty (with showMessage: the message of LoadIniInteger). A failure of the resolver
// or the profile call is reported ("LoadIniString") and counts as nothing found.
std::string LoadIniString(ModuleContext& context, const std::string& section,
                          const std::string& entry, const std::string& file, FilePath filePath,
                          IfMissing ifMissing);

} // namespace rotavist
