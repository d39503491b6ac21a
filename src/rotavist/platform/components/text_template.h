// A sentence of a language table with placeholders %1..%9 filled in, so that each language
// orders its sentence as it reads instead of joining fragments in English order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace rotavist::platform {

// Each %n (1..9) becomes the n-th value; a placeholder without a value, "%%" and any other
// "%" are kept as written.
std::string filledTemplate(std::string_view pattern, std::initializer_list<std::string> values);

} // namespace rotavist::platform
