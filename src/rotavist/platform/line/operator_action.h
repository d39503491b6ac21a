// An operator action of a scripted session (`--do press:3`, `pick:20122602`, `language:de`,
// `show`, `resize:W,H`), parsed from its text form.
#pragma once

#include <string>
#include <string_view>

namespace rotavist::platform {

struct OperatorAction {
    enum class Kind { Press, Pick, Language, Show, Resize };
    Kind kind = Kind::Show;
    int key = 0;      // Press: shift key 1..8
    std::string text; // Pick: the answer (empty = cancel); Language: the code
    double width = 0; // Resize, twips
    double height = 0;
    std::string written; // as the session wrote it, named when the action is refused
};

// Throws std::invalid_argument with a message that names the action and what is wrong.
OperatorAction parseOperatorAction(std::string_view text);

} // namespace rotavist::platform
