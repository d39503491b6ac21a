// The sample line that comes with the command: share/rotavist/sample beside an installed
// command, or the link to the sources beside the command in its build tree. Found from where
// the command is, so an installed package can be moved to another prefix.
#pragma once

#include <filesystem>

namespace rotavist::app {

// Throws platform::LineError naming the folders looked in when neither exists.
std::filesystem::path bundledSampleDir();

// Whether the folder is the bundled sample line (by its real path).
bool isBundledSample(const std::filesystem::path& lineDir);

// A copy of a line in a temporary folder, removed with it: a command that writes given the
// bundled sample runs on one, so neither an installed package nor a checkout is ever written to.
// Reports written into it (a demo's report key) are what the user asked for: they are moved to a
// temporary folder of their own, named on standard error, before the copy goes.
class LineCopy {
public:
    // Throws platform::LineError when the copy cannot be made.
    explicit LineCopy(const std::filesystem::path& lineDir);
    ~LineCopy();
    LineCopy(const LineCopy&) = delete;
    LineCopy& operator=(const LineCopy&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    void keepReports() const;

    std::filesystem::path m_path;
};

} // namespace rotavist::app
