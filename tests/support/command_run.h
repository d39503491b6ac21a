// Runs the rotavist command as a user would, for the end-to-end tests of its subcommands.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace rotavist::testing {

struct CommandRun {
    int status = -1;
    std::string out;
};

// The command with the arguments (shell-quoted by the caller); standard error is discarded.
inline CommandRun runRotavist(const std::string& arguments) {
    CommandRun run;
    const std::string command =
        std::string("'") + ROTAVIST_BINARY + "' " + arguments + " 2>/dev/null";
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
