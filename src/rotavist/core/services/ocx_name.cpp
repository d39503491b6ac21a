/*
 * Takes the stem of the platform's module file path in one guarded statement, assigning the result
 * only once both calls have succeeded.
 */
#include "rotavist/core/services/ocx_name.h"

#include "rotavist/core/services/procedure.h"

namespace rotavist {

std::string HoleOCXNamen(ModuleContext& context) {
    std::string result;
    Procedure p(context, "HoleOCXNamen");
    p([&] {
        const std::string name = fileStem(context.platform().moduleFileName());
        result = name;
    });
    return result;
}

} // namespace rotavist
