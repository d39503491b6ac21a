// The last guard of every call the host makes into a control: a failure that escaped every
// procedure is reported under the entry's name and the host goes on, so a panel never stops.
// Builds made for testing (ROTAVIST_ABORT_ON_ESCAPE) stop there instead, so such an escape
// fails a test loudly rather than being reported quietly.
#pragma once

#include "rotavist/core/services/module_context.h"

#include <exception>
#include <utility>

namespace rotavist {

enum class EscapeHandling { Report, Stop };

#ifdef ROTAVIST_ABORT_ON_ESCAPE
inline constexpr EscapeHandling kEscapeHandling = EscapeHandling::Stop;
#else
inline constexpr EscapeHandling kEscapeHandling = EscapeHandling::Report;
#endif

// Reports the escaped failure as the procedure convention does, or ends the program with its
// text on the standard error. Never throws.
void handleEscape(ModuleContext& context, const char* entry, std::exception_ptr escaped,
                  EscapeHandling handling) noexcept;

template <class Entry>
void guardHostEntry(ModuleContext& context, const char* entry, Entry&& call) noexcept {
    try {
        std::forward<Entry>(call)();
    } catch (...) {
        handleEscape(context, entry, std::current_exception(), kEscapeHandling);
    }
}

} // namespace rotavist
