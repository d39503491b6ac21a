#include "rotavist/core/common/picture.h"

#include "rotavist/core/common/procedure.h"

namespace rotavist {

std::shared_ptr<AutomationObject> HoleBild(Component& component, const std::string& name) {
    std::shared_ptr<AutomationObject> result;
    bool failed = false;
    // The loader carries no name text of its own: its failures only skip the statement.
    Procedure p(component, "HoleBild");
    const auto flagged = p.flagOnFailure(failed);

    p([&] {
        auto picture = component.platform().loadPicture(component.pathResolver().ResolvePath(name));
        result = std::move(picture);
    });
    if (failed) {
        // The path is resolved again for the message; when that fails there is no message.
        p([&] {
            const std::string text =
                "Picture '" + component.pathResolver().ResolvePath(name) + "' can not be loaded !";
            component.platform().messageBox(text);
        });
    }
    return result;
}

} // namespace rotavist
