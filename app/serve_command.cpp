/*
 * Runs the web server behind `rotavist serve`. The parsed arguments become server options and a
 * list of lines; a site is built from the lines, a server is put in front of it, and both are
 * driven by one io_context in the calling thread until SIGINT or SIGTERM. Bad input travels as an
 * exception up to the command's callback, which turns it into a message and an exit status.
 */
#include "serve_command.h"

#include "bundled_sample.h"
#include "line_arguments.h"
#include "web_assets.h"

#include "rotavist/platform/line/line_platform.h"
#include "rotavist/web/server/asio_event_loop.h"
#include "rotavist/web/server/server_error.h"
#include "rotavist/web/server/web_server.h"
#include "rotavist/web/views/line_site.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>

namespace rotavist::app {

namespace {

// "ADDR:PORT", an IPv6 address in brackets: "[::1]:8080".
void splitListen(const std::string& listen, web::ServerOptions& options) {
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
    // splits at index 5 into "[::1]" and "8080". Neither side may be empty, which is also what
    // makes the front() and back() calls below valid.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == listen.size())
        throw std::invalid_argument("--listen '" + listen + "': write ADDR:PORT");
    std::string address = listen.substr(0, colon);
    // The brackets are only notation and are dropped, leaving "::1". Without them "::1:8080" could
    // be an address alone or an address with a port, so it is refused rather than guessed at.
    if (address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    else if (address.find(':') != std::string::npos)
        throw std::invalid_argument("--listen '" + listen +
                                    "': an IPv6 address goes in brackets, [::1]:8080");
    const std::string port = listen.substr(colon + 1);
    char* end = nullptr;
    const long number = std::strtol(port.c_str(), &end, 10);
    // end stops at the first character that is not part of the number, so "80a" is refused. A
    // number too large for long comes back as LONG_MAX and fails the range test, and the sign test
    // refuses "+80" and also "-0", which would pass as 0. The cast to unsigned short below depends
    // on this range.
    if (*end != '\0' || number < 0 || number > 65535 || port.front() == '-' || port.front() == '+')
        throw std::invalid_argument("--listen '" + listen + "': the port is 0 to 65535");
    options.address = address;
    options.port = static_cast<unsigned short>(number);
}

// Under systemd the users file comes as a credential (LoadCredential=users:…).
std::filesystem::path usersFile(const std::string& given) {
    // A path given with --users wins and is returned as it stands; the credential is looked for
    // only without one. An empty path means that there is no users file.
    if (!given.empty())
        return given;
    const char* credentials = std::getenv("CREDENTIALS_DIRECTORY");
    if (credentials == nullptr || *credentials == '\0')
        return {};
    const auto file = std::filesystem::path(credentials) / "users";
    std::error_code error;
    return std::filesystem::exists(file, error) ? file : std::filesystem::path();
}

// The path of the running executable, read from Linux's /proc link, or an empty path when the link
// cannot be read.
std::filesystem::path thisCommand() {
    std::error_code error;
    auto command = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : command;
}

int runServe(const ServeArguments& arguments) {
    // The one --mqtt value is copied to each line further down, so with several lines they would
    // all share a broker meant for one.
    if (!arguments.mqtt.empty() && arguments.lines.size() > 1)
        throw std::invalid_argument("--mqtt names the broker of one line; with several lines, "
                                    "give each its \"mqtt\" in its line.json");
    if (arguments.maxConnections == 0)
        throw std::invalid_argument("--max-connections must be at least 1");
    web::ServerOptions options;
    splitListen(arguments.listen, options);
    options.tlsCertificate = arguments.tlsCertificate;
    options.tlsKey = arguments.tlsKey;
    options.users = usersFile(arguments.users);
    options.maxConnections = arguments.maxConnections;
    options.assets = webAssetsDir();

    std::vector<web::SiteLine> lines;
    if (arguments.lines.empty())
        lines.push_back({bundledSampleDir(), arguments.mqtt}); // only read, never written
    for (const auto& line : arguments.lines)
        lines.push_back({line, arguments.mqtt});

    // The order of these objects matters: loop, server and signals hold on to the context, and the
    // server to the site. Locals are destroyed in reverse, so each user goes before what it uses.
    boost::asio::io_context context;
    web::AsioEventLoop loop(context);
    web::SiteOptions siteOptions;
    siteOptions.command = thisCommand();
    const auto site = web::makeLineSite(std::move(lines), loop, siteOptions);
    web::WebServer server(context, *site, options);
    boost::asio::signal_set signals(context, SIGINT, SIGTERM);
    // Asio runs this handler inside context.run(), not in signal context, so it may call ordinary
    // code. An error means that the wait was cancelled, not that a signal came.
    signals.async_wait([&](const boost::system::error_code& error, int) {
        if (error)
            return;
        server.stop();
        context.stop();
    });
    // The port is asked of the server, not taken from the options: with port 0 the system picks a
    // free one, and this line is where the user learns it. An IPv6 address gets its brackets back
    // to make a valid URL.
    std::cerr << "rotavist serve: listening on "
              << (options.tlsCertificate.empty() ? "http" : "https") << "://"
              << (options.address.find(':') != std::string::npos ? "[" + options.address + "]"
                                                                 : options.address)
              << ":" << server.port() << "/" << std::endl;
    // A failure in one request's handler is reported and the others go on being served.
    for (;;) {
        // An exception leaves run() without stopping the context, so run() can simply be called
        // again. It returns normally once the context is stopped, and the break then ends the
        // loop.
        try {
            context.run();
            break;
        } catch (const std::exception& e) {
            std::cerr << "rotavist serve: " << e.what() << std::endl;
        }
    }
    std::cerr << "rotavist serve: stopped" << std::endl;
    return 0;
}

} // namespace

void addServeCommand(CLI::App& app, ServeArguments& arguments, int& status) {
    auto* command = app.add_subcommand(
        "serve", "serve the lines' machines to browsers, live and read-only (no window)");
    command->add_option("--line", arguments.lines,
                        "line directory, once per line (default: the bundled sample)");
    command->add_option("--mqtt", arguments.mqtt,
                        "the plant's broker for the one line given, mqtt://HOST[:PORT]/PREFIX "
                        "or mqtts://... (several lines: each line.json's \"mqtt\")");
    command->add_option("--listen", arguments.listen,
                        "ADDR:PORT to listen on, an IPv4 or [IPv6] literal (default "
                        "127.0.0.1:8080)");
    command->add_option("--tls-cert", arguments.tlsCertificate,
                        "PEM certificate (chain) for HTTPS; with --tls-key");
    command->add_option("--tls-key", arguments.tlsKey, "PEM private key of --tls-cert");
    command->add_option("--users", arguments.users,
                        "file of name:hash lines (mkpasswd -m yescrypt) who may sign in; needs "
                        "TLS (under systemd: the \"users\" credential)");
    command->add_option("--max-connections", arguments.maxConnections,
                        "open connections at most; at the limit the oldest idle one makes room "
                        "(default 1024)");
    command->footer("Examples:\n"
                    "  rotavist serve\n"
                    "  rotavist serve --line /srv/line1 --line /srv/line2 --listen 0.0.0.0:8080\n"
                    "  rotavist serve --line /srv/line1 --listen [::]:8443 --tls-cert cert.pem "
                    "--tls-key key.pem --users users");
    // Both handlers are needed: std::invalid_argument is a logic_error, which the runtime_error
    // handler would not catch.
    command->callback([&arguments, &status] {
        try {
            status = runServe(arguments);
        } catch (const std::invalid_argument& e) {
            std::cerr << "rotavist serve: " << e.what() << "\n";
            status = kBadInput;
        } catch (const std::runtime_error& e) {
            // A line, an address, a certificate or a users file that cannot be used.
            std::cerr << "rotavist serve: " << e.what() << "\n";
            status = kBadInput;
        }
    });
}

} // namespace rotavist::app
