// What the control needs of the machine it runs on: message boxes, pictures, the profile
// functions, its own file name, twips per pixel, text files and the outside components.
#pragma once

#include "rotavist/core/outside/automation_object.h"
#include "rotavist/core/outside/data_acquisition.h"
#include "rotavist/core/outside/path_resolver.h"
#include "rotavist/core/outside/profile_functions.h"
#include "rotavist/core/outside/text_file.h"
#include "rotavist/core/outside/variable_server.h"

#include <memory>
#include <string>

namespace rotavist {

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // A modal message box with the text and an OK button; returns when it is confirmed.
    virtual void messageBox(const std::string& text) = 0;
    // Loads a BMP or GIF file; throws Failure (53, 481) when it is missing or unreadable.
    virtual std::shared_ptr<AutomationObject> loadPicture(const std::string& path) = 0;
    virtual ProfileFunctions& profileFunctions() = 0;
    // The full file name of the module that holds the control.
    virtual std::string moduleFileName() = 0;
    virtual float twipsPerPixelX() = 0;
    virtual float twipsPerPixelY() = 0;
    // Throws Failure (53) when the file cannot be opened.
    virtual std::unique_ptr<TextFile> openTextFile(const std::string& path) = 0;

    // Factories of the outside components; each throws Failure when it cannot create one.
    virtual std::shared_ptr<DataAcquisitionObject>
    createDataAcquisitionObject(std::shared_ptr<DataAcquisitionSink> sink) = 0;
    virtual std::shared_ptr<VariableServer> createVariableServer() = 0;
    virtual std::shared_ptr<PathResolver> createPathResolver() = 0;
    // The error-message component: methods "ErrMessage" and "CloseMe", called by name.
    virtual std::shared_ptr<AutomationObject> createErrorMessageComponent() = 0;
};

} // namespace rotavist
