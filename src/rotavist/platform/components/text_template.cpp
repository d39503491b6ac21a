/*
 * Copies a pattern from left to right, filling placeholders by position; inserted values are not
 * scanned again, so a "%1" inside a value stays.
 */
#include "rotavist/platform/components/text_template.h"

namespace rotavist::platform {

std::string filledTemplate(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string filled;
    filled.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const auto n = static_cast<std::size_t>(next - '1');
            if (n < values.size()) {
                filled += *(values.begin() + n);
                // Skips the digit as well: "%2" takes two characters of the pattern.
                ++i;
                continue;
            }
        }
        filled += pattern[i];
    }
    return filled;
}

} // namespace rotavist::platform
