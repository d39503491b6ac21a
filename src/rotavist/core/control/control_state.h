// The record every procedure of the display control reads and writes: settings read at
// start-up, the selection, the last data received and the two data sources. Members keep the
// names the rest of the system knows them by.
#pragma once

#include "rotavist/core/base/value.h"
#include "rotavist/core/control/footer_keys.h"
#include "rotavist/core/outside/data_acquisition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace rotavist {

// What one footer key shows for the current machine, as the layout file says.
struct FooterKeyEntry {
    std::string picture;
    bool shown = false;
};

// Colours are 0x00BBGGRR.
struct ControlState {
    // Entries by key number; element 0 is unused so that the key number is the index.
    std::array<FooterKeyEntry, footer::kKeys.size() + 1> footerKeys{};
    std::int16_t AngewaehlteSchicht = 0;
    std::int16_t VorherigeSchicht = 0;
    Value SchichtDatum;
    Value SchichtBeginn;
    Value SchichtEnde;
    Value Daten;
    std::int16_t AktuelleMaschine = 0;
    std::string MaschinenBez;
    std::string Topic;
    std::string ArchivDir;
    std::int16_t ArchivMaxAgeInDays = 0;
    std::string TypeAppendix;
    std::string DateForArchive;
    std::string OcxName;
    bool SchichtVrxOffen = false;
    std::int16_t DatumFormat = 0;
    bool DatenVrxOffen = false;
    bool DatenFehler = false;
    bool DatumFehler = false;
    bool ZeitFehler = false;
    std::int32_t FarbeWert = 0;
    std::int32_t FarbeHintergrund = 0;
    bool HinterBde = false;
    std::int32_t FarbeSchattenLinksOben = 0;
    std::int32_t FarbeSchattenRechtsUnten = 0;
    std::int32_t FarbeTasteUnten = 0;
    std::int32_t FarbeText = 0;
    std::int16_t AbstandFaktor = 0;
    float BalkenLinks = 0;
    float BalkenMax = 0;
    std::shared_ptr<DataAcquisitionObject> SchichtVrx;
    std::shared_ptr<DataAcquisitionObject> DatenVrx;
};

} // namespace rotavist
