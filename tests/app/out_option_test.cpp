// Every command's --out on what a user may name: a link, a FIFO, a device, a socket, "-", a
// folder, a file in a read-only folder. Each writer's file is checked whole by its own ending.
#include "support/command_run.h"
#include "support/private_tmpfs.h"
#include "support/temp_line.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CommandRun;
using testing::runRotavist;
using testing::runShell;

// Quotes one word for the shell. Nothing inside is escaped, so the text must hold no single quote
// of its own.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// A command writing one kind of file, and how a whole one of that kind ends.
struct Writer {
    // Names the writer in SCOPED_TRACE, so a failure inside a loop tells which command it came
    // from.
    std::string name;
    std::string arguments; // before --out; {line} stands for the line's folder
    std::string extension;
    // Looks at both the beginning and the end of the content, so an empty, foreign or cut-off file
    // does not pass.
    std::function<bool(const std::string&)> whole;
    // Set for the commands that available() leaves out when the binary has no window host.
    bool needsWindow = false;
};

// The size is compared first because the subtraction would wrap for a text shorter than the
// ending; such a text gives false.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The table is built on the first call and lives until the program ends, so references into it
// stay valid. The CSV export must stay first: the socket test takes front() for it.
const std::vector<Writer>& writers() {
    static const std::vector<Writer> table = {
        {"csv export", "export --line {line} --shift 1", ".csv",
         [](const std::string& f) { return f.starts_with("machine,") && endsWith(f, "\r\n"); }},
        {"workbook", "export --line {line} --shift 1 --format xlsx", ".xlsx",
         // A zip ends with its central directory's end record, 22 bytes without a comment.
         [](const std::string& f) {
             // The size test comes before the subtraction, which would wrap on a file shorter than
             // the record. Exactly 22 bytes, an archive without entries, is refused too.
             return f.starts_with("PK") && f.size() > 22 &&
                    f.compare(f.size() - 22, 4, "PK\x05\x06") == 0;
         }},
        {"report", "report --line {line} --shift 1", ".pdf",
         [](const std::string& f) { return f.starts_with("%PDF-") && endsWith(f, "%%EOF\n"); },
         true},
        {"snapshot", "snapshot --line {line} --format png", ".png",
         [](const std::string& f) {
             // A PNG closes with its IEND chunk: the type's four letters, then a four-byte
             // checksum that is the same in every file because the chunk carries no data.
             return f.starts_with("\x89PNG") && endsWith(f, std::string("IEND\xAE\x42\x60\x82"));
         },
         true},
    };
    return table;
}

// Each test gets a fresh line and a fresh scratch folder, so outputs of one test cannot satisfy
// another. The tests go through available(), command() and write() to run the real binary in a
// shell.
class OutOption : public ::testing::Test {
protected:
    testing::TempLine line;
    testing::TemporaryDirectory scratch;

    // The exit status of report's help stands for the whole window host: it decides about snapshot
    // as well as report.
    void SetUp() override { m_window = runRotavist("report --help").status == 0; }
    // The writers this build has: the window commands only with the Qt host.
    std::vector<Writer> available() const {
        std::vector<Writer> result;
        for (const auto& writer : writers())
            if (m_window || !writer.needsWindow)
                result.push_back(writer);
        return result;
    }
    std::string command(const Writer& writer, const std::string& out) const {
        std::string arguments = writer.arguments;
        // Every writer's arguments must contain {line}: without it find gives npos and replace
        // throws. Only the first one is filled in, and 6 is the placeholder's length.
        arguments.replace(arguments.find("{line}"), 6, quoted(line.path().string()));
        return quoted(ROTAVIST_BINARY) + " " + arguments + " --out " + quoted(out);
    }
    // A command that hangs, for instance on opening a FIFO nobody reads, is ended after 120
    // seconds with timeout's own status 124, which fails the callers' status checks.
    CommandRun write(const Writer& writer, const std::filesystem::path& out) const {
        return runShell("timeout 120 " + command(writer, out.string()));
    }

    bool m_window = false;
};

// Each writer runs twice on the same name: the first run makes the file, the second replaces it.
// The mode is changed in between to 0640, while a new file under the common umask 022 would get
// 0644, so a replacement that forgot the earlier mode shows.
TEST_F(OutOption, ANewNameAndARegularFileGetTheWholeFileAndKeepTheirMode) {
    for (const auto& writer : available()) {
        SCOPED_TRACE(writer.name);
        const auto out = scratch.path() / ("figures" + writer.extension);
        ASSERT_EQ(write(writer, out).status, 0);
        EXPECT_TRUE(writer.whole(testing::readFile(out)));
        std::filesystem::permissions(out, std::filesystem::perms(0640));
        // Root replacing another user's file leaves it theirs.
        const bool root = ::geteuid() == 0;
        // Giving a file to another user takes root's rights, so the owner is set and later
        // compared only then; other users still check content and mode.
        if (root) {
            ASSERT_EQ(::chown(out.c_str(), 4321, 4321), 0);
        }
        ASSERT_EQ(write(writer, out).status, 0);
        EXPECT_TRUE(writer.whole(testing::readFile(out)));
        EXPECT_EQ(std::filesystem::status(out).permissions(), std::filesystem::perms(0640));
        struct stat status {};
        ASSERT_EQ(::stat(out.c_str(), &status), 0);
        if (root) {
            EXPECT_EQ(status.st_uid, 4321u);
        }
        std::filesystem::remove(out);
    }
}

// The link and its target lie in different folders, so a writer that put its file beside the link
// instead of following it would be noticed.
TEST_F(OutOption, ALinkIsFollowedAndTheFileItNamesReplaced) {
    std::filesystem::create_directory(scratch.path() / "shared");
    for (const auto& writer : available()) {
        SCOPED_TRACE(writer.name);
        const auto target = scratch.path() / "shared" / ("figures" + writer.extension);
        const auto link = scratch.path() / ("link" + writer.extension);
        // This text passes none of the whole() checks, so the check below can succeed only if the
        // target was really rewritten.
        testing::writeFile(target, "earlier\n");
        std::filesystem::permissions(target, std::filesystem::perms(0640));
        // A relative target is resolved from the link's own folder, not from the directory the
        // command runs in.
        std::filesystem::create_symlink("shared/figures" + writer.extension, link);
        ASSERT_EQ(write(writer, link).status, 0);
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link is kept";
        EXPECT_TRUE(writer.whole(testing::readFile(target)));
        EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));

        // A link to a name not there yet makes that file.
        std::filesystem::remove(target);
        // The link now dangles. is_symlink looks at the link itself, so it holds whether or not
        // the target exists.
        ASSERT_EQ(write(writer, link).status, 0);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(writer.whole(testing::readFile(target)));
        std::filesystem::remove(link);
    }
}

TEST_F(OutOption, AFifosReaderReceivesTheWholeFile) {
    const auto fifo = scratch.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto received = scratch.path() / "received";
    for (const auto& writer : available()) {
        SCOPED_TRACE(writer.name);
        // The reader is put in the background first, since opening a FIFO for writing normally
        // blocks until someone reads. It is started from a subshell, so the outer shell's wait
        // does not cover it, and the file is polled below instead. The writer's status is saved
        // and handed on as the status of the whole line. The redirection empties the received file
        // before cat starts, so no bytes of the previous writer remain.
        const auto run =
            runShell("(timeout 20 cat " + quoted(fifo.string()) + " > " +
                     quoted(received.string()) + " &) ; timeout 120 " +
                     command(writer, fifo.string()) + "; status=$?; wait; exit $status");
        EXPECT_EQ(run.status, 0) << run.err;
        // The reader ends with the writer; its file is then complete.
        for (int i = 0; i < 100 && !writer.whole(testing::readFile(received)); ++i)
            ::usleep(50 * 1000);
        // Checked once more after at most 100 pauses of 50 ms, about 5 seconds, so a file that
        // never became whole fails here.
        EXPECT_TRUE(writer.whole(testing::readFile(received)));
        struct stat status {};
        ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO stays a FIFO";
    }
}

// A device of the test's own where it may make one, so a fault harms no other test.
std::filesystem::path device(const std::filesystem::path& folder, const char* name,
                             unsigned minor) {
    const auto own = folder / name;
    // On Linux, major 1 holds the memory devices, among them null with minor 3 and full with minor
    // 7. Where mknod is not permitted, the system's device of the same name is used.
    if (::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0)
        return own;
    return std::filesystem::path("/dev") / name;
}

// lstat does not follow links, so a link to a device counts as a replacement; a path that is gone
// gives false.
bool isCharacterDevice(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

// The null device takes everything, and the full device can be opened but fails each write with
// ENOSPC. Together they cover success and a late failure, and neither may end with a regular file
// in the device's place.
TEST_F(OutOption, ADeviceIsWrittenAndStaysADevice) {
    const auto null = device(scratch.path(), "null", 3);
    const auto full = device(scratch.path(), "full", 7);
    for (const auto& writer : available()) {
        SCOPED_TRACE(writer.name);
        const auto run = write(writer, null);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(isCharacterDevice(null)) << "the device stays a device";

        const auto failed = write(writer, full);
        EXPECT_EQ(failed.status, 2);
        EXPECT_NE(failed.err.find("cannot write '" + full.string() + "': No space left on device"),
                  std::string::npos)
            << failed.err;
        EXPECT_TRUE(isCharacterDevice(full));
    }
}

// Everything runs in one thread, which works because the kernel completes a connection to a
// listening Unix socket before accept is called. The socket must therefore be bound and listening
// before the command starts.
TEST_F(OutOption, ASocketIsConnectedTo) {
    const auto path = scratch.path() / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that the terminating zero copied by strcpy fits as well.
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    const Writer& csv = writers().front();
    // The export is smaller than the socket's buffer: it is through before it is accepted.
    const auto run = write(csv, path);
    EXPECT_EQ(run.status, 0) << run.err;
    // accept alone would block forever if the command had ended without connecting; poll turns
    // that into a failure after 5 seconds.
    pollfd waiting{listener, POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 5000), 1) << "no connection came";
    const int connection = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(connection, 0);
    std::string received;
    char buffer[4096];
    // The command has already exited, so read hands over the buffered bytes and then returns 0,
    // which ends the loop.
    for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(n));
    ::close(connection);
    ::close(listener);
    EXPECT_TRUE(csv.whole(received)) << received;
}

// The whole captured output must be the file, so a message printed before or after it on standard
// output would fail the check.
TEST_F(OutOption, ADashIsStandardOutput) {
    for (const auto& writer : available()) {
        SCOPED_TRACE(writer.name);
        const auto run = runShell("timeout 120 " + command(writer, "-"));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(writer.whole(run.out));
    }
    if (!m_window)
        return;
    // A dash has no extension to tell the format by, so snapshot must ask for one and print
    // nothing.
    const auto noFormat =
        runRotavist("snapshot --line " + quoted(line.path().string()) + " --out -");
    EXPECT_EQ(noFormat.status, 2);
    EXPECT_NE(noFormat.err.find("give --format"), std::string::npos) << noFormat.err;
    EXPECT_TRUE(noFormat.out.empty());
}

// The shell can open the full device for the redirection, so only the command itself can notice
// that its output was lost. Status 2 also keeps this apart from the 1 with which check reports a
// fault.
TEST_F(OutOption, ShowAndCheckSayWhenStandardOutputCannotBeWritten) {
    const auto full = device(scratch.path(), "full", 7);
    for (const std::string arguments : {"show", "show --json", "check", "check --json"}) {
        SCOPED_TRACE(arguments);
        const auto run =
            runShell("timeout 120 " + quoted(ROTAVIST_BINARY) + " " + arguments + " --line " +
                     quoted(line.path().string()) + " > " + quoted(full.string()));
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("cannot write to standard output: No space left on device"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(OutOption, AFolderIsRefused) {
    for (const auto& writer : available()) {
        SCOPED_TRACE(writer.name);
        const auto run = write(writer, scratch.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("it is a folder"), std::string::npos) << run.err;
        EXPECT_TRUE(std::filesystem::is_directory(scratch.path()));
    }
}

TEST_F(OutOption, AReadOnlyFolderKeepsTheEarlierFile) {
    // Root writes into any folder a mode makes read-only; a read-only mount stops everyone.
    const auto folder = scratch.path() / "readonly";
    std::filesystem::create_directory(folder);
    // Lies beside the mounted folder, not in it, so it stays writable after the remount and
    // readable once the mount is gone.
    const auto results = scratch.path() / "results";
    std::filesystem::create_directory(results);
    const auto writersHere = available();
    // The callback asserts nothing itself. It leaves each run's status, error text and remaining
    // file in results, and the checks after it read them. The earlier files have to be written
    // before the remount, which forbids any further writing.
    const auto run = testing::inPrivateTmpfs(folder, 1 << 20, [&] {
        for (std::size_t i = 0; i < writersHere.size(); ++i)
            testing::writeFile(folder / ("figures" + writersHere[i].extension), "earlier\n");
        // 3 tells a failed remount apart from the 0 of a finished loop.
        if (!testing::remountReadOnly(folder))
            return 3;
        for (std::size_t i = 0; i < writersHere.size(); ++i) {
            const auto out = folder / ("figures" + writersHere[i].extension);
            const auto result = write(writersHere[i], out);
            // Files are named by the writer's index, which the loop after the callback uses to
            // pair them with the same writer again.
            testing::writeFile(results / (std::to_string(i) + ".status"),
                               std::to_string(result.status));
            testing::writeFile(results / (std::to_string(i) + ".err"), result.err);
            testing::writeFile(results / (std::to_string(i) + ".file"), testing::readFile(out));
        }
        return 0;
    });
    if (!run.whyNot.empty())
        GTEST_SKIP() << "no read-only folder for the test: " << run.whyNot;
    ASSERT_EQ(run.status, 0);
    for (std::size_t i = 0; i < writersHere.size(); ++i) {
        SCOPED_TRACE(writersHere[i].name);
        const auto result = results / std::to_string(i);
        EXPECT_EQ(testing::readFile(result.string() + ".status"), "2");
        const std::string err = testing::readFile(result.string() + ".err");
        EXPECT_NE(err.find("Read-only file system"), std::string::npos) << err;
        EXPECT_EQ(testing::readFile(result.string() + ".file"), "earlier\n");
    }
}

} // namespace
} // namespace rotavist
