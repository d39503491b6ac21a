#include "bundled_sample.h"

#include "rotavist/platform/line/line_platform.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace rotavist::app {
namespace {

// A new empty folder <folder>/<prefix>XXXXXX; empty when none can be made.
std::filesystem::path newFolder(const std::filesystem::path& folder, const std::string& prefix) {
    // mkdtemp writes the chosen letters over the six X's in this very string, so it has to be
    // mutable, and the path is built from it only after the call has succeeded.
    auto pattern = (folder / (prefix + "XXXXXX")).string();
    return ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                                : std::filesystem::path();
}

std::vector<std::filesystem::path> candidates() {
    std::error_code error;
    const auto command = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw platform::LineError("cannot find the rotavist command itself: " + error.message());
    const auto folder = command.parent_path();
    // The order is the preference, since bundledSampleDir() takes the first that is a folder.
    // Normalizing works on the text alone, so neither place has to exist here.
    return {(folder / ROTAVIST_SAMPLE_FROM_COMMAND).lexically_normal(), folder / "sample"};
}

// The line's files without the error log an earlier run left there.
void copyLine(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
    if (error)
        throw platform::LineError("cannot copy the sample line to '" + to.string() +
                                  "': " + error.message());
    // A log that is not there is no error for remove, and a failed removal does not fail the copy
    // either: the code in error is dropped.
    std::filesystem::remove(to / "errors.log", error);
}

} // namespace

std::filesystem::path bundledSampleDir() {
    const auto places = candidates();
    std::error_code error;
    for (const auto& place : places)
        if (std::filesystem::is_directory(place, error))
            return place;
    throw platform::LineError("no sample line is installed (neither '" + places[0].string() +
                              "' nor '" + places[1].string() +
                              "' exists): give --line DIR, or install the rotavist-sample "
                              "package for the sample line");
}

bool isBundledSample(const std::filesystem::path& lineDir) {
    std::error_code error;
    const auto line = std::filesystem::weakly_canonical(lineDir, error);
    if (error)
        return false;
    // A candidate counts only while it exists as a folder, because weakly_canonical also accepts
    // missing paths. Links are resolved on both sides, so a symbolic link to the sample is
    // recognized too.
    for (const auto& place : candidates())
        if (std::filesystem::is_directory(place, error) &&
            std::filesystem::weakly_canonical(place, error) == line && !error)
            return true;
    return false;
}

LineCopy::LineCopy(const std::filesystem::path& lineDir) {
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    // An empty path stands for both failures, no temporary directory and no new folder in it, so
    // the one test below covers them.
    m_path = error ? std::filesystem::path() : newFolder(temporary, "rotavist-line-");
    if (m_path.empty())
        throw platform::LineError("cannot make a temporary folder for a copy of the line");
    try {
        copyLine(lineDir, m_path);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the half-filled
        // folder has to be removed here.
        std::filesystem::remove_all(m_path, error);
        throw;
    }
}

LineCopy::~LineCopy() {
    keepReports();
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void LineCopy::keepReports() const {
    // The sample has no line.json, so its reports go to the default folder.
    const auto reports = m_path / platform::LineSettings{}.reportsDir;
    std::error_code error;
    // is_empty gives false when it fails, so a reports folder that was never made is caught by the
    // second test. Either way there is nothing to keep.
    if (std::filesystem::is_empty(reports, error) || error)
        return;
    // Made beside the copy, and so normally on the same file system: the rename below cannot move
    // a folder across two.
    const auto kept = newFolder(m_path.parent_path(), "rotavist-reports-");
    if (kept.empty()) {
        std::cerr << "rotavist: the reports written on the temporary copy of the line are lost: "
                     "no folder can be made for them in '"
                  << m_path.parent_path().string() << "'\n";
        return;
    }
    std::filesystem::rename(reports, kept, error); // onto the empty folder just made
    if (error) {
        std::cerr << "rotavist: the reports written on the temporary copy of the line are lost: "
                  << error.message() << "\n";
        // Takes away the folder made for nothing. The message has to come first, because this call
        // overwrites error.
        std::filesystem::remove(kept, error);
        return;
    }
    std::cerr << "rotavist: the reports written on the temporary copy of the line are kept in '"
              << kept.string() << "'\n";
}

} // namespace rotavist::app
