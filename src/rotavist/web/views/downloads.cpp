/*
 * Makes the replies for a CSV and an xlsx download of the same shifts. The CSV comes as a string
 * straight from the exporter, while the workbook is written to a file in a scratch folder, read
 * back into the reply and deleted with the folder. Both name their file through attachment.
 */
#include "rotavist/web/views/downloads.h"

#include "rotavist/platform/figures/text_exports.h"
#include "rotavist/platform/figures/xlsx_export.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace rotavist::web {
namespace {

// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp overwrites the six X's in this string with the name it picked, so the string
        // must be writable and is kept as the path afterwards. The folder is open to its owner
        // alone.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rotavist-web-XXXXXX").string();
        // When this throws, the destructor does not run, and there is no folder to remove.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder for the workbook: " +
                                     std::error_code(errno, std::generic_category()).message());
        m_path = pattern;
    }
    // May run while an exception from the export unwinds, so it uses the remove_all that reports
    // through an error code instead of throwing.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("the workbook written cannot be read back");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::string attachment(const std::string& name) {
    std::string kept;
    for (const char c : name)
        kept += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_'
                    ? c
                    : '_';
    return "attachment; filename=\"" + kept + "\"";
}

Reply csvDownload(const platform::MachineShifts& shifts, const std::string& fileName) {
    Reply reply;
    reply.contentType = "text/csv; charset=utf-8";
    reply.body = platform::csvExport(shifts, platform::CsvStyle{});
    reply.headers.emplace_back("Content-Disposition", attachment(fileName));
    return reply;
}

Reply xlsxDownload(const platform::MachineShifts& shifts, const std::string& fileName) {
    // Lives until the function returns or throws; by then the reply holds the bytes itself and no
    // longer needs the file.
    ScratchFolder scratch;
    const auto file = scratch.path() / "export.xlsx";
    platform::xlsxExport(shifts, file, true);
    Reply reply;
    reply.contentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    reply.body = fileText(file);
    reply.headers.emplace_back("Content-Disposition", attachment(fileName));
    return reply;
}

} // namespace rotavist::web
