// The control's child objects: every label, bar and component with its design geometry
// (twips, for the 1280-pixel design screen) and design settings, in the order the control
// creates them. This is the one place they are listed.
#pragma once

#include "rotavist/core/control/shift_record.h"
#include "rotavist/core/outside/control_site.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rotavist::child {

// Which child a name denotes: the control keeps its children in slots by this.
enum class ChildId : std::uint8_t {
    DurchZahl,
    DurchBeschriftung,
    DrehBalken,
    DrehGesammt,
    DrehGesammtEinheit,
    Ueber,
    Zeit,
    DrehBeschriftung,
    ZeitAnzeige,
    DatumAnzeige,
    VRXShiftSelect,
    Fusszeile,
    Header,
    Ueberschrift,
    SchichtTaste,
    VWLanguage,
};
inline constexpr int kChildNames = static_cast<int>(ChildId::VWLanguage) + 1;

// An exact object name, as the framework and the operator see it, with its slot.
struct ChildName {
    ChildId id;
    std::string_view text;
};

inline constexpr ChildName kDurchZahl{ChildId::DurchZahl, "DurchZahl"};
inline constexpr ChildName kDurchBeschriftung{ChildId::DurchBeschriftung, "DurchBeschriftung"};
inline constexpr ChildName kDrehBalken{ChildId::DrehBalken, "DrehBalken"};
inline constexpr ChildName kDrehGesammt{ChildId::DrehGesammt, "DrehGesammt"};
inline constexpr ChildName kDrehGesammtEinheit{ChildId::DrehGesammtEinheit, "DrehGesammtEinheit"};
inline constexpr ChildName kUeber{ChildId::Ueber, "Über"};
inline constexpr ChildName kZeit{ChildId::Zeit, "Zeit"};
inline constexpr ChildName kDrehBeschriftung{ChildId::DrehBeschriftung, "DrehBeschriftung"};
inline constexpr ChildName kZeitAnzeige{ChildId::ZeitAnzeige, "ZeitAnzeige"};
inline constexpr ChildName kDatumAnzeige{ChildId::DatumAnzeige, "DatumAnzeige"};
inline constexpr ChildName kVRXShiftSelect{ChildId::VRXShiftSelect, "VRXShiftSelect"};
inline constexpr ChildName kFusszeile{ChildId::Fusszeile, "Fußzeile"};
inline constexpr ChildName kHeader{ChildId::Header, "Header"};
inline constexpr ChildName kUeberschrift{ChildId::Ueberschrift, "Überschrift"};
inline constexpr ChildName kSchichtTaste{ChildId::SchichtTaste, "SchichtTaste"};
inline constexpr ChildName kVWLanguage{ChildId::VWLanguage, "VWLanguage"};

// Every name, in the order of ChildId.
inline constexpr std::array<ChildName, kChildNames> kNames{
    kDurchZahl, kDurchBeschriftung, kDrehBalken,   kDrehGesammt,  kDrehGesammtEinheit, kUeber,
    kZeit,      kDrehBeschriftung,  kZeitAnzeige,  kDatumAnzeige, kVRXShiftSelect,     kFusszeile,
    kHeader,    kUeberschrift,      kSchichtTaste, kVWLanguage};
static_assert([] {
    for (int i = 0; i < kChildNames; ++i)
        if (static_cast<int>(kNames[i].id) != i)
            return false;
    return true;
}());

// Display rows are numbered 1..kRows, shift keys 1..kShiftKeys and the heading is Über(1);
// kMaxIndex is the largest index of any array of the control.
inline constexpr int kRows = record::kRows;
inline constexpr int kShiftKeys = 8;
inline constexpr int kHeadingIndex = 1;
inline constexpr int kMaxIndex = std::max({kRows, kShiftKeys, kHeadingIndex});
// The last shift key opens the archive when the line keeps one.
inline constexpr int kArchiveKey = kShiftKeys;

// Every child object, in creation order.
std::vector<ChildDesign> inventory();

} // namespace rotavist::child
