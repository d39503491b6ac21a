/*
 * Adds the footer key option to a window command; without it, key keeps the value the caller gave
 * it.
 */
#include "report_key_option.h"

namespace rotavist::app {

void addReportKeyOption(CLI::App& command, int& key) {
    command
        .add_option("--report-key", key,
                    "footer key 1-10 that writes the shown shift's PDF report into the line's "
                    "reports folder")
        ->check(CLI::Range(1, 10));
}

} // namespace rotavist::app
