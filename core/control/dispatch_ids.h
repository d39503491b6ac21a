// The members of the outside components that the control reaches by late binding, by their
// fixed dispatch ids.
#pragma once

#include "rotavist/core/outside/automation_object.h"

namespace rotavist::dispid {

// The maker's key (the shift keys).
inline constexpr DispId kKeyBackColor = 0x6803001F;
inline constexpr DispId kKeyBackColorTasteUnten = 0x6803001E;
inline constexpr DispId kKeyShadowColorTopLeft = 0x6803001D;
inline constexpr DispId kKeyShadowColorBottomRight = 0x6803001C;
inline constexpr DispId kKeyCaption = 0x68030019;
inline constexpr DispId kKeyPicture = 0x68030017;
inline constexpr DispId kKeyRefresh = 0x68030012;
inline constexpr DispId kKeyPressed = 0x68030011;
inline constexpr DispId kKeySelectable = 0x68030020;

// The maker's shift selection.
inline constexpr DispId kSelectionText = 0x68030000;
inline constexpr DispId kSelectActive = 0x68030001;
inline constexpr DispId kSelectInitialised = 0x68030002;
inline constexpr DispId kSelectAppendix = 0x68030003;
inline constexpr DispId kSelectArchiveDirectory = 0x68030004;
inline constexpr DispId kSelectDateFormat = 0x68030005;
inline constexpr DispId kSelectMachineName = 0x68030006;
inline constexpr DispId kSelectMachineNumber = 0x68030007;

// The maker's footer; each member takes the footer key as its index.
inline constexpr DispId kFooterKeyPicture = 0x68030007;
inline constexpr DispId kFooterKeyEnabled = 0x68030004;
inline constexpr DispId kFooterKeyNumber = 0x68030005;

// The VisiWin language-index label: its background colour and its font.
inline constexpr DispId kIndexBackColor = 17;
inline constexpr DispId kFont = -512;
// The standard font object.
inline constexpr DispId kFontName = 0;
inline constexpr DispId kFontCharset = 8;

// The VisiWin language selection: the text of a text key.
inline constexpr DispId kLangSelectText = 34;

} // namespace rotavist::dispid
