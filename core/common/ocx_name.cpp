/*
 * Reduces the module's own file name to its stem; the text stays empty when the guarded lookup
 * fails.
 */
#include "rotavist/core/common/ocx_name.h"

#include "rotavist/core/common/procedure.h"

namespace rotavist {

std::string HoleOCXNamen(Component& component) {
    std::string result;
    Procedure p(component, "HoleOCXNamen");
    p([&] {
        const std::string name = fileStem(component.platform().moduleFileName());
        result = name;
    });
    return result;
}

} // namespace rotavist
