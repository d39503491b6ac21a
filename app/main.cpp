// The rotavist command: the control on a line installation, headless or in a window.
#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Rotavist: production figures of one packing-line machine"};
    app.require_subcommand(1);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
