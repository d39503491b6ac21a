/*
 * Prints one users-file line for a name and a password. The name is checked first, then the
 * password is read from a terminal or a pipe, and the finished line goes to standard output.
 * Prompt and errors go to standard error, so that `>> users` appends nothing but the line.
 */
#include "serve_user_command.h"

#include "line_arguments.h"

#include "rotavist/web/server/password_hash.h"
#include "rotavist/web/server/users_file.h"

#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace rotavist::app {

namespace {

// One line of standard input; typed at a terminal, with a prompt and without echo.
std::string readPassword() {
    // Piped input has no echo to turn off and needs no prompt.
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    termios before{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &before) == 0) {
        termios quiet = before;
        // Only ECHO is cleared, so backspace and line editing still work. TCSAFLUSH also throws
        // away what was typed before the prompt.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::cerr << "Password: " << std::flush;
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
        std::cerr << "\n";
    }
    // getline removes the "\n" only; in input with Windows line ends the "\r" would otherwise
    // become part of the password.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

} // namespace

void addServeUserCommand(CLI::App& app, ServeUserArguments& arguments, int& status) {
    auto* command = app.add_subcommand(
        "serve-user", "print a line of serve's --users file for NAME, the password read from "
                      "standard input");
    command->add_option("name", arguments.name, "the user's name")->required();
    command->footer("Examples:\n"
                    "  rotavist serve-user anna >> users\n"
                    "  printf '%s\\n' \"$PASSWORD\" | rotavist serve-user anna >> users");
    command->callback([&arguments, &status] {
        try {
            web::checkUserName(arguments.name); // before a password is typed in vain
            const std::string password = readPassword();
            // End of input without any text lands here too, as does a bare line end. Nothing has
            // been written to standard output by then.
            if (password.empty()) {
                std::cerr << "rotavist serve-user: no password on standard input\n";
                status = kBadInput;
                return;
            }
            std::cout << web::usersFileLine(arguments.name, password) << "\n";
            status = 0;
        } catch (const web::UsersFileError& e) {
            std::cerr << "rotavist serve-user: " << e.what() << "\n";
            status = kBadInput;
        }
    });
}

} // namespace rotavist::app
