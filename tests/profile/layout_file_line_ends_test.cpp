// The sequential reader of the layout file on files read from disk by the line's own text-file
// reader: a line ends at CR, CR LF, and also at a lone LF, as files saved on Linux end them.
#include "rotavist/core/config/ini_reader.h"

#include "fakes/core_fixture.h"
#include "rotavist/platform/profile/file_text_file.h"

#include <filesystem>
#include <string>

namespace rotavist {
namespace {

// The core's fakes with text files opened from disk.
class DiskTextFiles : public testing::FakePlatformServices {
public:
    std::unique_ptr<TextFile> openTextFile(const std::string& path) override {
        return platform::openTextFile(path);
    }
};

TEST(LayoutFileLineEnds, LinesEndAtCrCrLfOrALoneLf) {
    struct Row {
        const char* file;
        std::int16_t lineCount;
        const char* entry;
        const char* value; // nullptr: not found
    };
    const Row rows[] = {
        {"cr_only.ini", 3, "F2", "cr"},       {"mixed_endings.ini", 4, "F1", "crlf"},
        {"mixed_endings.ini", 4, "F2", "cr"}, {"mixed_endings.ini", 4, "F3", "lf after cr"},
        {"lf_only.ini", 3, "F1", "true"},     {"lf_only.ini", 3, "F2", "lf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.entry);
        DiskTextFiles files;
        ModuleContext component(files);
        const auto path = std::filesystem::path(ROTAVIST_TEST_DATA_DIR) / "config" / row.file;
        ASSERT_TRUE(OpenIni(component, path.string(), FilePath::AsGiven, IfMissing::ShowMessage));
        EXPECT_EQ(component.iniReader().lineCount, row.lineCount);
        EXPECT_EQ(FindeIniEintrag(component, "Machine1", row.entry, IfMissing::Silent),
                  row.value ? row.value : "");
        CloseIni(component);
        EXPECT_TRUE(files.takeMessages().empty());
    }
}

} // namespace
} // namespace rotavist
