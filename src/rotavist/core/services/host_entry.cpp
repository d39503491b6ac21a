/*
 * Deals with a failure caught at a host entry, by reporting it through a Procedure or by printing
 * it and aborting.
 */
#include "rotavist/core/services/host_entry.h"

#include "rotavist/core/services/procedure.h"

#include <cstdio>
#include <cstdlib>

namespace rotavist {

namespace {

[[noreturn]] void stop(const char* entry, const std::exception_ptr& escaped) {
    const char* what = "Unknown failure";
    try {
        // Rethrowing gives access to the failure's text; a type not derived from std::exception
        // falls through to the general wording.
        std::rethrow_exception(escaped);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "A failure escaped the host entry %s: %s\n", entry, failure.what());
        std::abort();
    } catch (...) {
    }
    std::fprintf(stderr, "A failure escaped the host entry %s: %s\n", entry, what);
    std::abort();
}

} // namespace

void handleEscape(ModuleContext& context, const char* entry, std::exception_ptr escaped,
                  EscapeHandling handling) noexcept {
    if (handling == EscapeHandling::Stop)
        stop(entry, escaped);
    try {
        Procedure p(context, entry);
        // Rethrown inside a step, so it is handled like a failure of that step.
        p([&] { std::rethrow_exception(escaped); });
    } catch (...) {
        // Not even the report could be made: the host must still not see the failure.
    }
}

} // namespace rotavist
