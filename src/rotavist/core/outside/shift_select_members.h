// The members of the maker's shift selection that the control reaches by late binding, by
// their fixed dispatch ids; the shift-selection stand-in answers to the same.
#pragma once

#include "rotavist/core/outside/automation_object.h"

namespace rotavist::members::shift_select {

inline constexpr DispId kSelectionText = 0x68030000;
inline constexpr DispId kActive = 0x68030001;
inline constexpr DispId kInitialised = 0x68030002;
inline constexpr DispId kAppendix = 0x68030003;
inline constexpr DispId kArchiveDirectory = 0x68030004;
inline constexpr DispId kDateFormat = 0x68030005;
inline constexpr DispId kMachineName = 0x68030006;
inline constexpr DispId kMachineNumber = 0x68030007;

} // namespace rotavist::members::shift_select
