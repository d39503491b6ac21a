// Where a data-acquisition object's sheet comes from: a file of the line, a broker's topic.
// The object keeps the link, its ranges, the events and the diagnostics; a source reads the
// sheet, watches it for changes and says why it cannot.
#pragma once

#include "rotavist/platform/acquisition/sheet.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace rotavist::platform {

class SheetSource {
public:
    virtual ~SheetSource() = default;

    // Starts serving the sheet the link's source part names, as far as lastRow at least.
    // `changed` runs on the event loop after each change worth reading again, and for a pushed
    // source also once its first state is known (never from inside watch); pollInterval is how
    // often to look where changes are not notified. Throws Failure 5 saying why when the source
    // part names nothing this source can serve. One sheet at a time.
    virtual void watch(const std::string& sourcePart, int lastRow,
                       std::chrono::milliseconds pollInterval, std::function<void()> changed) = 0;
    // Stops serving; `changed` does not run any more.
    virtual void unwatch() = 0;
    // Whether the sheet is pushed to the source (a broker's messages) rather than looked up.
    // A looked-up sheet's first state is known at watch, and it is read when asked; a pushed
    // one's is known only when `changed` says so, and each state is read as it arrives.
    virtual bool pushed() const { return false; }

    // The sheet as read since the last change, read now when it was not. Throws the Failure that
    // says why it cannot be read (53 when it does not exist, 75 when it cannot be read, 5 when
    // it is too large or malformed), the same until the next change.
    virtual const Sheet& read() = 0;
    // Counts the reads, the failed ones too: it changes with each read() that reads anew (after
    // a change, or the first), and only then. A reader keeps the number of the read it made
    // its cells from, or told the diagnostics of: when the number differs after a read(),
    // whether it succeeded or threw, that read is new to the reader.
    virtual std::uint64_t readNumber() const = 0;
    // The sheet's place, as messages and diagnostics name it (valid while watched).
    virtual std::string where() const = 0;
    // Throws Failure 5 saying why when no sheet of this kind can have the source part as its
    // name, whatever the link around it; by default every name is served.
    virtual void acceptName(const std::string& /*sourcePart*/) const {}
};

} // namespace rotavist::platform
