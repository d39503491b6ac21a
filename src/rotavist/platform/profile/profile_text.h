// The rules by which the Windows profile functions read an INI text: lines, section headers,
// key lines, quotes and integer values. Pure functions on the text of one file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rotavist::platform {

// The file's bytes as the 8-bit text the A functions see. A UTF-16LE file (FF FE) is
// converted to Windows-1252, '?' for what that page lacks; any other file, a UTF-8 one with
// its BOM included, is taken byte for byte, as Windows does.
std::string decodeProfileBytes(std::string bytes);

// The value of key in the first section named section, quotes removed, or nothing when the
// section or key is missing. Lines end at CR or LF; lines above the first header belong to
// no section, not even to "". Names match without regard to case in Windows-1252.
std::optional<std::string_view> findProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);

// A value of at least two characters that starts and ends with the same quote (" or ') loses
// both.
std::string_view stripProfileQuotes(std::string_view value);

// The default as the string reader uses it: trailing spaces removed, then quotes.
std::string_view profileDefault(std::string_view defaultValue);

// GetPrivateProfileInt's reading of a non-empty value: leading blanks and controls skipped, an
// optional sign, the prefixes 0x, 0o and 0b, then digits up to the first other character,
// wrapping modulo 2^32; a minus negates in two's complement. No digits gives 0.
std::uint32_t parseProfileInteger(std::string_view value);

} // namespace rotavist::platform
