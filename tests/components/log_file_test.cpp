// A log file that cannot be written: on a full disk and past a file size limit, each line it
// loses is counted, standard error hears once why, and the count is written when the file
// takes lines again.
#include "rotavist/platform/components/log_file.h"

#include "support/private_tmpfs.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rotavist::platform {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Fills the file system of folder until it takes no byte more.
void fill(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'f');
    for (int i = 0; i < 100000 && out; ++i)
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    std::ofstream bytes(file, std::ios::binary | std::ios::app);
    for (int i = 0; i < 4096 && bytes; ++i)
        bytes.put('f').flush();
}

TEST(LogFile, AFullDiskLosesLinesWholeAndTheirCountIsWrittenWhenThereIsRoomAgain) {
    testing::TemporaryDirectory scratch("rotavist-logfile-");
    const auto disk = scratch.path() / "disk";
    std::filesystem::create_directory(disk);
    const auto results = scratch.path() / "results";
    const auto run = testing::inPrivateTmpfs(disk, 64 * 1024, [&] {
        std::ostringstream errors;
        LogFile log(disk / "errors.log", LogFile::kDefaultMaxBytes, &errors);
        log.append("first");
        fill(disk / "filler");
        // Longer than a page: the disk cannot take them, though part may fit.
        log.append(std::string(5000, 'x'));
        log.append(std::string(5000, 'y'));
        std::filesystem::remove(disk / "filler");
        log.append("after");
        log.close();
        testing::writeFile(results.string() + ".log", testing::readFile(disk / "errors.log"));
        testing::writeFile(results.string() + ".errors", errors.str());
        return 0;
    });
    if (!run.whyNot.empty())
        GTEST_SKIP() << "no small disk for the test: " << run.whyNot;
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(testing::readFile(results.string() + ".log"),
              "first\n2 lines were lost (No space left on device)\nafter\n")
        << "no part of a lost line is left";
    const std::string errors = testing::readFile(results.string() + ".errors");
    EXPECT_EQ(occurrences(errors, "Cannot write the error log '" + (disk / "errors.log").string() +
                                      "': No space left on device"),
              1u)
        << errors;
    EXPECT_NE(errors.find("2 lines were lost (No space left on device)\nafter\n"),
              std::string::npos)
        << errors;
    EXPECT_EQ(occurrences(errors, std::string(5000, 'x')), 1u) << "standard error has them all";
}

// Writes past a size fail as on a file the system will not let grow.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

TEST(LogFile, AFileThatCannotGrowIsSaidOnceAndItsLostLinesCountedEachTimeItStops) {
    testing::TemporaryDirectory scratch("rotavist-logfile-");
    const auto file = scratch.path() / "errors.log";
    std::ostringstream errors;
    LogFile log(file, LogFile::kDefaultMaxBytes, &errors);
    log.append("first");
    {
        FileSizeLimit limit(std::filesystem::file_size(file));
        for (int i = 0; i < 3; ++i)
            log.append("lost " + std::to_string(i));
    }
    log.append("second");
    {
        FileSizeLimit limit(std::filesystem::file_size(file));
        log.append("lost again");
    }
    log.append("third");
    EXPECT_EQ(testing::readFile(file), "first\n3 lines were lost (File too large)\nsecond\n"
                                       "1 line was lost (File too large)\nthird\n");
    EXPECT_EQ(occurrences(errors.str(), "Cannot write the error log"), 2u)
        << "once for each time it stopped:\n"
        << errors.str();
}

TEST(LogFile, ALogThatCannotBeOpenedCountsWhatItLostUntilItCan) {
    testing::TemporaryDirectory scratch("rotavist-logfile-");
    const auto folder = scratch.path() / "later";
    std::ostringstream errors;
    LogFile log(folder / "errors.log", LogFile::kDefaultMaxBytes, &errors);
    log.append("lost");
    log.append("lost too");
    std::filesystem::create_directory(folder);
    log.append("kept");
    EXPECT_EQ(testing::readFile(folder / "errors.log"),
              "2 lines were lost (No such file or directory)\nkept\n");
    EXPECT_EQ(occurrences(errors.str(), "Cannot open the error log '" +
                                            (folder / "errors.log").string() +
                                            "': No such file or directory"),
              1u)
        << errors.str();
}

// A log that is a link is followed only to a file of its own folder, checked on the file
// opened: one that leads elsewhere is never written, also when it is put in place while the
// log runs, and standard error says why.
TEST(LogFile, ALinkIsFollowedOnlyToAFileOfItsOwnFolder) {
    testing::TemporaryDirectory scratch("rotavist-logfile-");
    const auto line = scratch.path() / "line";
    std::filesystem::create_directory(line);
    const auto outside = scratch.path() / "outside.txt";
    testing::writeFile(outside, "kept\n");
    testing::writeFile(line / "kept.log", "");

    std::ostringstream errors;
    LogFile log(line / "errors.log", LogFile::kDefaultMaxBytes, &errors);
    std::filesystem::create_symlink("kept.log", line / "errors.log");
    log.append("beside");
    log.close();
    EXPECT_EQ(testing::readFile(line / "kept.log"), "beside\n");

    std::filesystem::remove(line / "errors.log");
    std::filesystem::create_symlink(outside, line / "errors.log");
    log.append("refused");
    log.append("refused again");
    EXPECT_EQ(testing::readFile(outside), "kept\n");
    EXPECT_EQ(occurrences(errors.str(), "leads out of its folder"), 1u) << errors.str();
    EXPECT_NE(errors.str().find("refused again"), std::string::npos) << "still on standard error";
}

} // namespace
} // namespace rotavist::platform
