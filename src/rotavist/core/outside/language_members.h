// The members of the VisiWin language components and of the standard font object that the
// control reaches by late binding, by their fixed dispatch ids; the stand-ins answer to the same.
#pragma once

#include "rotavist/core/outside/automation_object.h"

namespace rotavist::members {

// The language-index label: its background colour and its font.
namespace language_index {
inline constexpr DispId kBackColor = 17;
inline constexpr DispId kFont = -512;
} // namespace language_index

// The language selection: the text of a text key.
namespace language_select {
inline constexpr DispId kGetText = 34;
} // namespace language_select

// The standard font object.
namespace font {
inline constexpr DispId kName = 0;
inline constexpr DispId kCharset = 8;
} // namespace font

} // namespace rotavist::members
