// Reading a file of the line (line.json, variables.json, the broker's credentials) as its sheets
// are read: a link in the file's place is followed only to a file of its own folder, checked on
// the file as opened, so it cannot be turned elsewhere between the check and the read; a folder
// that is itself a link is the root it leads to. A FIFO, device or folder is no file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/types.h>

namespace rotavist::platform {

// Why a file of the line cannot be read, in words that follow its name ("is a link that leads
// out of its folder"); it quotes nothing of what the file holds.
class LineFileRefused : public std::runtime_error {
public:
    LineFileRefused(const std::string& why, bool missing)
        : std::runtime_error(why), m_missing(missing) {}
    bool missing() const { return m_missing; }

private:
    bool m_missing;
};

struct LineFileText {
    std::string text;
    mode_t mode = 0; // of the file read
};

// The whole file; throws LineFileRefused when it does not exist, leads out of its folder, is
// no regular file, is larger than `largest` bytes or cannot be read.
LineFileText readLineFile(const std::filesystem::path& file, std::uintmax_t largest);

} // namespace rotavist::platform
