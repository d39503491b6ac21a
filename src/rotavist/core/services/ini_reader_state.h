// The state of the sequential INI reader, shared by all controls of a module: one file at
// a time, held in memory between OpenIni and CloseIni.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rotavist {

struct IniReaderState {
    static constexpr std::size_t kMaxLines = 5000;
    std::vector<std::string> lines; // lines[0] is line 1
    std::int16_t lineCount = 0;
    std::string path;
    bool open = false;
};

} // namespace rotavist
