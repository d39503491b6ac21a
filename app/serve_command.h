// `rotavist serve`: every machine of one or more lines in a browser, live and read-only, over
// HTTP or HTTPS with optional sign-in. No window and no Qt in this process.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace rotavist::app {

struct ServeArguments {
    std::vector<std::string> lines; // none: the bundled sample, read where it is
    std::string mqtt;
    std::string listen = "127.0.0.1:8080";
    std::string tlsCertificate;
    std::string tlsKey;
    std::string users;
    std::size_t maxConnections = 1024;
};

void addServeCommand(CLI::App& app, ServeArguments& arguments, int& status);

} // namespace rotavist::app
