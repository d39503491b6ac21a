#include "rotavist/core/services/picture.h"

#include "rotavist/core/services/procedure.h"

namespace rotavist {

std::shared_ptr<AutomationObject> HoleBild(ModuleContext& context, const std::string& name) {
    std::shared_ptr<AutomationObject> result;
    bool failed = false;
    // The loader carries no name text of its own: its failures only skip the statement.
    Procedure p(context, "HoleBild");
    const auto flagged = p.flagOnFailure(failed);

    p([&] {
        auto picture = context.platform().loadPicture(context.pathResolver().ResolvePath(name));
        result = std::move(picture);
    });
    if (failed) {
        // The path is resolved again for the message; when that fails there is no message.
        p([&] {
            const std::string text =
                "Picture '" + context.pathResolver().ResolvePath(name) + "' can not be loaded !";
            context.platform().messageBox(text);
        });
    }
    return result;
}

} // namespace rotavist
