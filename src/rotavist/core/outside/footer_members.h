// The members of the maker's footer that the control reaches by late binding, by their fixed
// dispatch ids; each takes the footer key as its index. The footer stand-in answers to the same.
#pragma once

#include "rotavist/core/outside/automation_object.h"

namespace rotavist::members::footer {

// The keys are numbered 1..kKeyCount.
inline constexpr int kKeyCount = 11;

inline constexpr DispId kKeyEnabled = 0x68030004;
inline constexpr DispId kKeyNumber = 0x68030005;
inline constexpr DispId kKeyPicture = 0x68030007;

} // namespace rotavist::members::footer
