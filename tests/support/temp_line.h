// A private copy of the bundled sample line in a temporary folder, removed afterwards, so a
// test may write sheets, logs and variables without touching the repository.
#pragma once

#include "support/temporary_directory.h"

#include <filesystem>
#include <string>

namespace rotavist::testing {

class TempLine : public TemporaryDirectory {
public:
    TempLine() : TemporaryDirectory("rotavist-line-") {
        std::filesystem::copy(ROTAVIST_SAMPLE_DIR, path(),
                              std::filesystem::copy_options::recursive);
        // A log left by a run of the demo on the sample itself is not the test's.
        std::filesystem::remove(path() / "errors.log");
    }

    // The current sheet of a source part, e.g. "VRX1_1d".
    std::filesystem::path sheet(const std::string& name) const {
        return path() / "data" / (name + ".csv");
    }
    void write(const std::filesystem::path& relative, const std::string& content) const {
        writeFile(path() / relative, content);
    }
    std::string read(const std::filesystem::path& relative) const {
        return readFile(path() / relative);
    }
};

// The sample line as a plant has it, deployed a while ago: the stamps of its pictures and
// folders are settled, so what is kept while they are unchanged is kept from the start.
class DeployedLine : public TempLine {
public:
    DeployedLine() { backdate(path() / "components"); }
};

} // namespace rotavist::testing
