// `rotavist check` over a random line: the input's parts, split at '\x1e', replace the sample's
// line.json, variables.json, layout file, Kavrin.ini, a current sheet and a language table in
// turn; the files no part reaches are the sample's. The check must list faults, not fail.
#include "fuzz_support.h"

#include "rotavist/platform/check/line_check.h"
#include "rotavist/platform/line/line_platform.h"

#include <array>
#include <optional>

namespace {

constexpr std::array<const char*, 6> kFiles = {"line.json",
                                               "variables.json",
                                               "components/Rotavist/Rotavist.ini",
                                               "drives/c/TalvorVRX/Kavrin.ini",
                                               "data/VRX1_1d.csv",
                                               "languages/en.json"};

// The sample's bytes of each file, or nothing where the sample has none.
struct SampleFiles {
    std::array<std::optional<std::string>, kFiles.size()> bytes;
    SampleFiles() {
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            const auto path = rotavist::fuzz::sampleLine() / kFiles[i];
            if (std::filesystem::exists(path))
                bytes[i] = rotavist::fuzz::readBytes(path);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rotavist;
    static const SampleFiles sample;
    const auto& line = fuzz::sampleLine();
    std::string_view input = fuzz::asText(data, size);
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        const auto path = line / kFiles[i];
        if (!input.empty())
            fuzz::writeBytes(path, fuzz::takeUntil(input, '\x1e'));
        else if (sample.bytes[i])
            fuzz::writeBytes(path, *sample.bytes[i]);
        else
            std::filesystem::remove(path);
    }
    try {
        (void)platform::checkLine(line).faults.size();
    } catch (const platform::LineError&) {
    }
    return 0;
}
