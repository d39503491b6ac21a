// The shift keys, the archive key with its shift selection, and the footer keys: making them
// agree with the selection, and taking the operator's key presses and choices.
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/characters.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/footer_keys.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/core/outside/footer_members.h"
#include "rotavist/core/outside/key_members.h"
#include "rotavist/core/outside/shift_select_members.h"

namespace rotavist {

namespace {

using namespace child;
using access::flag;

// The footer's key properties are indexed; the key number travels as a single 16-bit argument.
std::vector<Value> footerIndex(int k) {
    return {Value(static_cast<std::int16_t>(k))};
}

// The key's number, each step in 16-bit arithmetic (6 when it leaves the range).
std::int16_t footerKeyNumber(std::int16_t machine, int k) {
    // Converting after each step means that a product of 32768 fails here, whatever would be added
    // later.
    const std::int16_t product =
        Value(static_cast<std::int32_t>(footer::kNumbersPerMachine * machine)).toInt16();
    const std::int16_t base =
        Value(static_cast<std::int32_t>(product + footer::kNumberBase)).toInt16();
    return Value(static_cast<std::int32_t>(base + k)).toInt16();
}

} // namespace

// Takes the selection from AngewaehlteSchicht, so callers set that first. It can be repeated at
// will: shift keys are written only where they disagree with the selection, footer keys are
// written again on each call.
void RotavistControl::SchichtAuswahlAnzeigen() {
    Procedure p(m_context, "SchichtAuswahlAnzeigen");
    for (int k = 1; k <= kShiftKeys; ++k)
        showShiftKey(p, k);
    for (const footer::KeyRole& key : footer::kKeys)
        if (key.source == footer::KeySource::Exit)
            showExitKey(p, key.number);
        else
            showFooterKey(p, key);
}

// Does not consult footerKeys: the exit key is enabled and gets its picture whatever the
// configured entries say. The number comes last in a step of its own, so an overflow there leaves
// picture and enabling in place.
void RotavistControl::showExitKey(Procedure& p, int k) {
    const ControlState& s = m_state;
    const std::string& resolution = m_context.resolution().resolutionText;
    p([&] {
        child(kFusszeile)
            .put(members::footer::kKeyPicture, Value("Standard\\F_Exit_" + resolution + ".gif"),
                 footerIndex(k));
    });
    p([&] { child(kFusszeile).put(members::footer::kKeyEnabled, flag(true), footerIndex(k)); });
    p([&] {
        const std::int16_t number = footerKeyNumber(s.AktuelleMaschine, k);
        child(kFusszeile).put(members::footer::kKeyNumber, Value(number), footerIndex(k));
    });
}

void RotavistControl::showShiftKey(Procedure& p, int k) {
    const ControlState& s = m_state;
    // Asks the key itself rather than the state, because a press by the operator may already have
    // changed it.
    const auto pressed = [&] {
        return child(kSchichtTaste, k).get(members::key::kPressed).toBool();
    };
    // Going from shift 2 to 3, key 2 is found pressed and is released and made selectable, key 3
    // is pressed, and the other keys are not written. A selection of 0 matches no key, so
    // whichever is pressed gets released.
    if (p.test([&] { return k == s.AngewaehlteSchicht; })) {
        if (p.test([&] { return !pressed(); })) {
            p([&] { child(kSchichtTaste, k).put(members::key::kPressed, flag(true)); });
            // The archive key stays selectable while pressed: it offers the selection again.
            p([&] {
                const bool archiveKey = opensArchive(s.AngewaehlteSchicht);
                child(kSchichtTaste, k).put(members::key::kSelectable, flag(archiveKey));
            });
            p([&] { child(kSchichtTaste, k).put(members::key::kRefresh, flag(true)); });
        }
    } else if (p.test(pressed)) {
        p([&] { child(kSchichtTaste, k).put(members::key::kPressed, flag(false)); });
        p([&] { child(kSchichtTaste, k).put(members::key::kSelectable, flag(true)); });
        p([&] { child(kSchichtTaste, k).put(members::key::kRefresh, flag(true)); });
    }
}

// An entry that is not shown gets the empty picture and is disabled, its number left alone. A
// shown entry without a picture changes nothing at all. Otherwise picture and enabling depend on
// the key's source, and the number is written in either case.
void RotavistControl::showFooterKey(Procedure& p, const footer::KeyRole& key) {
    const ControlState& s = m_state;
    const int k = key.number;
    const std::string& resolution = m_context.resolution().resolutionText;
    const FooterKeyEntry& entry = s.footerKeys[static_cast<std::size_t>(k)];
    auto footer = [&]() -> AutomationObject& { return child(kFusszeile); };
    if (!p.test([&] { return entry.shown; })) {
        p([&] {
            footer().put(members::footer::kKeyPicture,
                         Value("standard\\empty_" + resolution + ".gif"), footerIndex(k));
        });
        p([&] { footer().put(members::footer::kKeyEnabled, flag(false), footerIndex(k)); });
        return;
    }
    std::string picture;
    // Trimmed first, so a picture name of nothing but spaces counts as none.
    p([&] { picture = std::string(ascii::trimSpaces(entry.picture)); });
    if (!p.test([&] { return !picture.empty(); }))
        return;
    if (key.source != footer::KeySource::MachineSymbol) {
        p([&] { footer().put(members::footer::kKeyPicture, Value(picture), footerIndex(k)); });
        p([&] { footer().put(members::footer::kKeyEnabled, flag(true), footerIndex(k)); });
    } else if (p.test([&] {
                   return m_context.variables()
                              .ReadVariable(names::kMaschinenAnzahl)
                              .compareWith(1) > 0;
               })) {
        // With more than one machine on the line, key 9 shows which one this is.
        p([&] {
            // The entry's own picture name only had to be non-blank; the path is built from the
            // machine instead. With MaschinenBez M2 and a resolution text of 1280 it reads
            // Standard\Machinesymbol_M2_1280.gif.
            footer().put(
                members::footer::kKeyPicture,
                Value("Standard\\Machinesymbol_" + s.MaschinenBez + "_" + resolution + ".gif"),
                footerIndex(k));
        });
        p([&] { footer().put(members::footer::kKeyEnabled, flag(true), footerIndex(k)); });
    }
    // Also reached by the machine symbol key on a line with one machine, which then gets a number
    // but neither picture nor enabling.
    p([&] {
        const std::int16_t number = footerKeyNumber(s.AktuelleMaschine, k);
        footer().put(members::footer::kKeyNumber, Value(number), footerIndex(k));
    });
}

// An ordinary key changes the shift at once. The archive key only opens the selection, and the
// change waits for the answer in VRXShiftSelect_Ergebnis.
void RotavistControl::SchichtTaste_Click(std::int16_t Index) {
    Procedure p(m_context, "SchichtTaste_Click");
    ControlState& s = m_state;
    // Evaluated where it is used, after AngewaehlteSchicht has been replaced, so it tests the key
    // just pressed and not the one before.
    const auto archiveKey = [&] { return opensArchive(s.AngewaehlteSchicht); };
    // The key of the shift shown is ignored; the archive key never is.
    if (p.test([&] { return Index == s.AngewaehlteSchicht && !opensArchive(Index); }))
        return;
    // Must come before the next step overwrites the value: a cancelled archive selection returns
    // to this key. Pressing 3 while 1 is shown leaves 1 here and 3 selected.
    p([&] { s.VorherigeSchicht = s.AngewaehlteSchicht; });
    p([&] { s.AngewaehlteSchicht = Index; });
    if (p.test(archiveKey)) {
        offerShiftSelection(p);
        return;
    }
    auto select = [&]() -> AutomationObject& { return child(kVRXShiftSelect); };
    // A selection still open from the archive key is closed before the shift changes. Both states
    // are read first, so nothing is written when it is closed already.
    if (p.test([&] { return select().get(members::shift_select::kActive).toBool(); }))
        p([&] { select().put(members::shift_select::kActive, flag(false)); });
    if (p.test([&] { return access::isVisible(handle(kVRXShiftSelect)); }))
        p([&] { access::setVisible(handle(kVRXShiftSelect), false); });
    p([&] { NeueSchicht(); });
}

void RotavistControl::offerShiftSelection(Procedure& p) {
    const ControlState& s = m_state;
    const ResolutionState& r = m_context.resolution();
    auto select = [&]() -> AutomationObject& { return child(kVRXShiftSelect); };
    // The caller has already selected the archive key, so this shows it pressed before the
    // selection appears.
    p([&] { SchichtAuswahlAnzeigen(); });
    p([&] { select().put(members::shift_select::kSelectionText, Value(s.DateForArchive)); });
    // The set-up runs once per selection object, which keeps the flag itself. Repeating it would
    // scale Top again: at a ratio of 0.75, 1000 becomes 750 and then 562.5.
    if (p.test([&] { return !select().get(members::shift_select::kInitialised).toBool(); })) {
        p([&] { select().put(members::shift_select::kMachineNumber, Value(s.AktuelleMaschine)); });
        p([&] { select().put(members::shift_select::kAppendix, Value(s.TypeAppendix)); });
        p([&] { select().put(members::shift_select::kArchiveDirectory, Value(s.ArchivDir)); });
        p([&] { select().put(members::shift_select::kDateFormat, Value(s.DatumFormat)); });
        p([&] { select().put(members::shift_select::kMachineName, Value(s.MaschinenBez)); });
        p([&] { select().put(members::shift_select::kInitialised, flag(true)); });
        p([&] {
            const float top = access::floatMember(select(), "Top") * r.verticalRatio;
            select().putByName("Top", access::twips(top));
        });
        p([&] {
            // Centred on the screen width in use; the product is a 32-bit float first.
            const float screen = static_cast<float>(r.resolutionClass) * r.twipsPerPixelX;
            // With class 1280 at 15 twips per pixel the screen is 19200 wide; a selection 6000
            // wide starts at (19200 - 6000) / 2 = 6600.
            const float left = (screen - access::floatMember(select(), "Width")) / 2;
            select().putByName("Left", access::twips(left));
        });
    }
    p([&] { access::setVisible(handle(kVRXShiftSelect), true); });
    // Activated last, when texts, place and visibility are set.
    p([&] { select().put(members::shift_select::kActive, flag(true)); });
}

// The length of the answer decides: empty is a cancellation, one character names a shift, anything
// longer names an archived one. The selection is closed first in all three cases.
void RotavistControl::VRXShiftSelect_Ergebnis(const std::string& Ergebnis) {
    Procedure p(m_context, "VRXShiftSelect_Ergebnis");
    ControlState& s = m_state;
    auto select = [&]() -> AutomationObject& { return child(kVRXShiftSelect); };
    p([&] { access::setVisible(handle(kVRXShiftSelect), false); });
    p([&] { select().put(members::shift_select::kActive, flag(false)); });
    if (p.test([&] { return Ergebnis.empty(); })) {
        // Cancelled: back to the key before, without a shift change.
        p([&] { s.DateForArchive.clear(); });
        p([&] { s.AngewaehlteSchicht = s.VorherigeSchicht; });
        p([&] { SchichtAuswahlAnzeigen(); });
        return;
    }
    if (p.test([&] { return characterCount(Ergebnis) == 1; })) {
        p([&] {
            // A character of several bytes is no digit.
            const char c = Ergebnis.size() == 1 ? Ergebnis.front() : '\0';
            // "3" selects shift 3. Any character that is not a digit gives 0, which matches no
            // shift key.
            s.AngewaehlteSchicht = static_cast<std::int16_t>(c >= '0' && c <= '9' ? c - '0' : 0);
        });
        p([&] { s.DateForArchive = Ergebnis; });
    } else {
        // AngewaehlteSchicht is left as the click set it, on the archive key; only the archive
        // choice changes.
        p([&] { s.DateForArchive = Ergebnis; });
    }
    // Needs the selection settled above, so that the keys agree with it before the shift change
    // starts.
    p([&] { SchichtAuswahlAnzeigen(); });
    p([&] { NeueSchicht(); });
}

} // namespace rotavist
