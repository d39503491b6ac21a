// The members of the maker's key (the shift keys) that the control reaches by late binding,
// by their fixed dispatch ids; the key stand-in answers to the same.
#pragma once

#include "rotavist/core/outside/automation_object.h"

namespace rotavist::members::key {

inline constexpr DispId kBackColor = 0x6803001F;
inline constexpr DispId kBackColorTasteUnten = 0x6803001E;
inline constexpr DispId kShadowColorTopLeft = 0x6803001D;
inline constexpr DispId kShadowColorBottomRight = 0x6803001C;
inline constexpr DispId kCaption = 0x68030019;
inline constexpr DispId kPicture = 0x68030017;
inline constexpr DispId kRefresh = 0x68030012;
inline constexpr DispId kPressed = 0x68030011;
inline constexpr DispId kSelectable = 0x68030020;

} // namespace rotavist::members::key
