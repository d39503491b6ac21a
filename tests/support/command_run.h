// Runs commands as a user does, through the shell, and keeps what they printed.
#pragma once

#include "support/temporary_directory.h"

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace rotavist::testing {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Standard error apart from standard output, or merged into it in the order written.
enum class Errors { Apart, Merged };

inline CommandRun runShell(const std::string& command, Errors errors = Errors::Apart) {
    CommandRun run;
    TemporaryDirectory scratch;
    const auto errFile = scratch.path() / "stderr.txt";
    const std::string redirect =
        errors == Errors::Merged ? " 2>&1" : " 2>'" + errFile.string() + "'";
    FILE* pipe = popen((command + redirect).c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    while (const auto n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (errors == Errors::Apart)
        run.err = readFile(errFile);
    return run;
}

// The rotavist command with the arguments (shell-quoted by the caller). A command that hangs
// is ended after two minutes and fails its test with status 124 instead of stopping the run.
inline CommandRun runRotavist(const std::string& arguments, Errors errors = Errors::Apart) {
    return runShell(std::string("timeout 120 '") + ROTAVIST_BINARY + "' " + arguments, errors);
}

} // namespace rotavist::testing
