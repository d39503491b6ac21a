#include "rotavist/core/control/source_part.h"

#include "rotavist/core/base/characters.h"

namespace rotavist::record {
namespace {

// Up to two characters from a 1-based position; nothing past the end.
std::string pair(const std::string& text, std::size_t position) {
    return std::string(characters(text, position - 1, 2));
}

} // namespace

std::string currentSourcePart(const std::string& topic, const std::string& shift) {
    return topic + "_" + shift + "d";
}

std::string archivedSourcePart(const std::string& topic, const std::string& designation,
                               const std::string& selection) {
    return topic + "_F(d" + designation + "_" + pair(selection, 5) + pair(selection, 3) +
           pair(selection, 1) + "_" + pair(selection, 7) + ")";
}

} // namespace rotavist::record
