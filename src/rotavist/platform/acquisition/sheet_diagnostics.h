// Why the line's sheets cannot be read. The control rightly makes no report for a sheet it
// cannot read (its fault flag hides the values), so the sheet-reading objects tell these
// diagnostics instead: each sheet's state is logged when it changes (a failure, another
// failure, readable again) and the failures of the sheets in use are listed for the host.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rotavist::platform {

struct SheetDiagnostic {
    std::string source; // the link's source part, e.g. "VRX1_5d"
    std::string text;   // why it cannot be read, or that it is readable again
    std::int32_t number = 0;
    bool operator==(const SheetDiagnostic&) const = default;
};

class SheetDiagnostics {
public:
    // Gets each change of a sheet's state; readable marks the line that ends a failure.
    using Log = std::function<void(const SheetDiagnostic&, bool readable)>;

    // Texts lose the folder prefix (the line directory), so they name files as the line does.
    explicit SheetDiagnostics(std::string folder = {}, Log log = {});

    // An object opened or closed a sheet; a sheet no object has open is not current, but its
    // failure is remembered, so that opening it again logs only a change.
    void opened(const std::string& source);
    void closed(const std::string& source);
    // The sheet could not be read; logged when it differs from the sheet's last state.
    void failed(const std::string& source, std::int32_t number, const std::string& text);
    // The sheet was read; logged when it failed before.
    void readable(const std::string& source);

    // The failures of the sheets in use, by source part.
    std::vector<SheetDiagnostic> current() const;

private:
    struct State {
        int users = 0;
        std::optional<SheetDiagnostic> failure;
    };

    std::string m_prefix;
    Log m_log;
    std::map<std::string, State> m_states;
};

} // namespace rotavist::platform
