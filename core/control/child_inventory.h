// The control's child objects: every label, bar and component with its design geometry
// (twips, for the 1280-pixel design screen) and design settings, in the order the control
// creates them. This is the one place they are listed.
#pragma once

#include "outside/control_site.h"

#include <vector>

namespace rotavist::child {

// Exact object names, as the framework and the operator see them.
inline constexpr const char* kDurchZahl = "DurchZahl";
inline constexpr const char* kDurchBeschriftung = "DurchBeschriftung";
inline constexpr const char* kDrehBalken = "DrehBalken";
inline constexpr const char* kDrehGesammt = "DrehGesammt";
inline constexpr const char* kDrehGesammtEinheit = "DrehGesammtEinheit";
inline constexpr const char* kUeber = "Über";
inline constexpr const char* kZeit = "Zeit";
inline constexpr const char* kDrehBeschriftung = "DrehBeschriftung";
inline constexpr const char* kZeitAnzeige = "ZeitAnzeige";
inline constexpr const char* kDatumAnzeige = "DatumAnzeige";
inline constexpr const char* kVRXShiftSelect = "VRXShiftSelect";
inline constexpr const char* kFusszeile = "Fußzeile";
inline constexpr const char* kHeader = "Header";
inline constexpr const char* kUeberschrift = "Überschrift";
inline constexpr const char* kSchichtTaste = "SchichtTaste";
inline constexpr const char* kVWLanguage = "VWLanguage";

// Display rows and shift keys are numbered 1..8.
inline constexpr int kRows = 8;
inline constexpr int kShiftKeys = 8;

// Every child object, in creation order.
std::vector<ChildSpec> inventory();

} // namespace rotavist::child
