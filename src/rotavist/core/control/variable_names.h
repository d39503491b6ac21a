// The names of the process variables the control reads and writes, and of the files it
// reads its settings from.
#pragma once

#include <cstdint>
#include <string>

namespace rotavist::names {

inline constexpr const char* kOcxName = "Ch-1.intern<.ocxname>";
inline constexpr const char* kBildkennung = "Ch-1.param_client<.bildkennung>";
inline constexpr const char* kAktuelleMaschine = "Ch-1.intern<.aktuelle_maschine>";
inline constexpr const char* kFormatDatum = "Ch-1.param_client<.formatdatum>";
inline constexpr const char* kDateForArchive = "tr1<.dateforarchive>";
inline constexpr const char* kHinterBde = "Ch-1.param_client<.hinter_bde>";
inline constexpr const char* kAngewaehlteSchicht = "Ch-1.intern<.angewaehlteschicht>";
inline constexpr const char* kMaschinenAnzahl = "parameter<.maschinenanzahl>";

// "parameter<.maschinenbez_" + n + ">", n the machine number in decimal.
inline std::string maschinenBez(const std::string& machine) {
    return "parameter<.maschinenbez_" + machine + ">";
}

// The line's configuration file, passed to the profile look-ups as it is.
inline constexpr const char* kKavrinIni = "C:\\TalvorVRX\\Kavrin.ini";
// A machine's section of Kavrin.ini, "M0" + n, and its entries.
inline std::string machineSection(const std::string& machine) {
    return "M0" + machine;
}
inline constexpr const char* kTopicEntry = "Topic";
inline constexpr const char* kTypeAppendixEntry = "TypeAppendix";
// The archive folder: the entry of Kavrin.ini that names it, and the folder when it names none.
inline constexpr const char* kGeneralSection = "GENERAL";
inline constexpr const char* kArchivDirEntry = "ArchivDir";
inline constexpr const char* kDefaultArchivDir = "d:\\Archiv\\VRX";
// The archived shifts' greatest age in days, an entry of the same section; 0 offers no archive.
inline constexpr const char* kArchivMaxAgeEntry = "ArchivMaxAgeInDays";
// The age the control takes instead of one below 0.
inline constexpr std::int16_t kDefaultArchivMaxAge = 150;

} // namespace rotavist::names
