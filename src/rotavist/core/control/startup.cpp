// Start-up and tear-down of the control: its settings from the process variables and the
// line's configuration file, the colour scheme and the selected shift, then the layout.
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/config/profile_lookups.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/core/services/error_report.h"
#include "rotavist/core/services/ocx_name.h"
#include "rotavist/core/services/resolution.h"

namespace rotavist {

namespace {

constexpr std::int16_t kBildkennung = 60;
constexpr std::int16_t kDesignWidth = 1280;
constexpr const char* kDefaultTypeAppendix = "_";

// Both schemes are filled by position and all six members have the same type, so a changed member
// order would swap colours without a compile error.
struct ColourScheme {
    std::int32_t wert, hintergrund, schattenLinksOben, schattenRechtsUnten, tasteUnten, text;
};
// HinterBde true: grey background, black texts.
constexpr ColourScheme kBdeScheme{0x940000, 0xAAAAAA, 0xFFFFFF, 0x808080, 0xDCDCDC, 0x000000};
// HinterBde false: teal background, white texts.
constexpr ColourScheme kTealScheme{0xFFFF00, 0x808000, 0xC0C000, 0x406000, 0xB0B000, 0xFFFFFF};

} // namespace

// Fills the state step by step and lays the control out last. Each step runs under the procedure,
// which carries on after a failure, so a setting that cannot be read does not keep the later ones
// from loading. Values are read into a local first and then assigned, which leaves the state
// member as it was when the read fails.
void RotavistControl::UserControl_Initialize() {
    Procedure p(m_context, "UserControl_Initialize");
    ControlState& s = m_state;
    const char dp = m_context.decimalPoint();
    auto read = [this](const std::string& name) {
        return m_context.variables().ReadVariable(name);
    };
    // Evaluated at each call, so it gives the machine number held at that moment. The steps that
    // use it must come after the one that reads AktuelleMaschine, or they would look up another
    // machine's entries.
    auto machine = [&] { return Value(s.AktuelleMaschine).toText(dp); };

    createChildren(p);

    // UserControl_Show builds the layout file's path and the background picture's path from this
    // name.
    p([&] { s.OcxName = HoleOCXNamen(m_context); });
    p([&] { m_context.variables().WriteVariable(names::kOcxName, Value(s.OcxName)); });
    p([&] { m_context.variables().WriteVariable(names::kBildkennung, Value(kBildkennung)); });
    p([&] {
        const std::int16_t number = read(names::kAktuelleMaschine).toInt16();
        s.AktuelleMaschine = number;
    });
    p([&] {
        std::string designation = read(names::maschinenBez(machine())).toText(dp);
        s.MaschinenBez = std::move(designation);
    });
    // The topic begins the source text of current and archived shifts alike. No default follows,
    // so this is the one configuration entry here whose absence shows a message.
    p([&] {
        std::string topic =
            LoadIniString(m_context, names::machineSection(machine()), names::kTopicEntry,
                          names::kKavrinIni, FilePath::AsGiven, IfMissing::ShowMessage);
        s.Topic = std::move(topic);
    });
    // Formats 1 and 2 select DD.MM.YYYY and YYYY/MM/DD when the date is shown; any other number
    // gives MM-DD-YYYY.
    p([&] {
        const std::int16_t format = read(names::kFormatDatum).toInt16();
        s.DatumFormat = format;
    });
    // Kept as text because sourcePart takes it apart by character pairs; a text of fewer than two
    // characters never opens an archived shift.
    p([&] {
        std::string text = read(names::kDateForArchive).toText(dp);
        s.DateForArchive = std::move(text);
    });
    p([&] {
        std::string dir = LoadIniString(m_context, names::kGeneralSection, names::kArchivDirEntry,
                                        names::kKavrinIni, FilePath::AsGiven, IfMissing::Silent);
        s.ArchivDir = std::move(dir);
    });
    if (p.test([&] { return s.ArchivDir.empty(); }))
        p([&] { s.ArchivDir = names::kDefaultArchivDir; });
    p([&] {
        const std::int16_t days =
            LoadIniInteger(m_context, names::kGeneralSection, names::kArchivMaxAgeEntry,
                           names::kKavrinIni, FilePath::AsGiven, IfMissing::Silent);
        s.ArchivMaxAgeInDays = days;
    });
    // Only a negative age is replaced; 0 is kept as configured.
    if (p.test([&] { return s.ArchivMaxAgeInDays < 0; }))
        p([&] { s.ArchivMaxAgeInDays = names::kDefaultArchivMaxAge; });
    p([&] {
        std::string appendix =
            LoadIniString(m_context, names::machineSection(machine()), names::kTypeAppendixEntry,
                          names::kKavrinIni, FilePath::AsGiven, IfMissing::Silent);
        s.TypeAppendix = std::move(appendix);
    });
    if (p.test([&] { return s.TypeAppendix.empty(); }))
        p([&] { s.TypeAppendix = kDefaultTypeAppendix; });
    p([&] {
        const bool bde = read(names::kHinterBde).toBool();
        s.HinterBde = bde;
    });
    // The colours are copied once, so a later change of HinterBde alone does not alter them.
    p([&] {
        const ColourScheme& scheme = s.HinterBde ? kBdeScheme : kTealScheme;
        s.FarbeWert = scheme.wert;
        s.FarbeHintergrund = scheme.hintergrund;
        s.FarbeSchattenLinksOben = scheme.schattenLinksOben;
        s.FarbeSchattenRechtsUnten = scheme.schattenRechtsUnten;
        s.FarbeTasteUnten = scheme.tasteUnten;
        s.FarbeText = scheme.text;
    });
    p([&] {
        const std::int16_t shift = read(names::kAngewaehlteSchicht).toInt16();
        s.AngewaehlteSchicht = shift;
    });
    // Selections outside 1 to 8 fall back to shift 1, so 0 and 9 both become 1. The process
    // variable keeps its old value until NeueSchicht publishes the selection.
    if (p.test([&] { return s.AngewaehlteSchicht < 1 || s.AngewaehlteSchicht > 8; }))
        p([&] { s.AngewaehlteSchicht = 1; });
    p([&] { HoleAufloesung(m_context, kDesignWidth); });
    layOut(p);
}

// Takes down both sources in the order NeueSchicht uses, close before release. Each call is a step
// of its own, so a failed close still lets its source be released and the other one be closed.
void RotavistControl::UserControl_Terminate() {
    Procedure p(m_context, "UserControl_Terminate");
    // Both closes test nothing: on a source never connected the call fails and is reported.
    p([&] { access::source(m_state.SchichtVrx).Close(); });
    p([&] { releaseSource(m_schichtSource); });
    p([&] { access::source(m_state.DatenVrx).Close(); });
    p([&] { releaseSource(m_datenSource); });
    // Holds from here to the end of the method, so only closing the error message goes unreported;
    // failures of the steps above are still reported.
    const auto ignored = p.ignoreFailures();
    p([&] { CloseErrMessage(m_context); });
}

} // namespace rotavist
