// Runs the rotavist command as a user does, through the shell, and keeps what it printed.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace rotavist::testing {

struct Run {
    int status = -1;
    std::string out;
};

// Runs the command with the arguments (shell-quoted by the caller); standard error is
// discarded, or kept after standard output with withErrors.
inline Run rotavist(const std::string& arguments, bool withErrors = false) {
    Run run;
    const std::string command = std::string("'") + ROTAVIST_BINARY + "' " + arguments +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buffer{};
    while (const auto n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

} // namespace rotavist::testing
