// Counting and cutting texts by character. The control's texts are UTF-8: a character is one
// code point of one to four bytes, and a byte that begins no complete sequence counts as a
// character of its own, so every text has a length and nothing is cut inside a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace rotavist {

std::size_t characterCount(std::string_view text);

// Well-formed UTF-8 as Unicode has it: no stray byte, overlong form, surrogate or code point
// past U+10FFFF, which JSON and the broker would refuse further in.
bool isUtf8(std::string_view text);

// Up to count characters from character position first (from 0); empty past the end.
std::string_view characters(std::string_view text, std::size_t first, std::size_t count);

} // namespace rotavist
