#include "framework/scene_object.h"

namespace rotavist::platform {

int SceneObject::writeCount(std::string_view member) const {
    const auto it = m_writes.find(lowerAscii(member));
    return it == m_writes.end() ? 0 : it->second;
}

void SceneObject::countWrite(std::string_view member) { ++m_writes[lowerAscii(member)]; }

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace rotavist::platform
