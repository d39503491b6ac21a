// Creates the outside components of one line by class name, all sharing the line's language
// tables, and wires them to the services of the line they need (pictures, drive map, host).
#pragma once

#include "rotavist/platform/components/language_service.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/framework/component_factory.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace rotavist::platform {

struct ComponentEnvironment {
    std::filesystem::path languagesDir;
    // Relative picture name -> path; throws Failure when the name is refused.
    std::function<std::string(const std::string&)> resolvePicture;
    // Loads a picture file; throws Failure (53, 481).
    std::function<std::shared_ptr<AutomationObject>(const std::string& path)> loadPicture;
    // Windows path -> path of this machine; throws Failure when it cannot be mapped.
    std::function<std::string(const std::string&)> mapWindowsPath;
    // A press on a footer key in use, with its key number.
    std::function<void(std::int16_t)> onFooterKeyNumber;
    std::string defaultLanguage = "en";
    // What the shift selection reads of the line's sheets and keys (its languages are the
    // factory's own).
    ShiftSelectSources shiftSelectSources;
};

class LineComponentFactory : public ComponentFactory {
public:
    // Loads the language tables at once; their load failures are kept by the service.
    explicit LineComponentFactory(ComponentEnvironment environment);

    // Class names match without regard to case: "TalvorKey.Key", "TalvorFußzeile.Fußzeile",
    // "TalvorHeader.Header", "TalvorVRXShiftSelect.VRXShiftSelect", "VWSLanguageLib.VWSIndex",
    // "VWSLanguageLib.VWSLangSelect". Throws Failure 429 naming any other class.
    std::shared_ptr<SceneObject> create(const std::string& className,
                                        ComponentEvents events) override;

    LanguageService& languages() { return *m_languages; }

private:
    ComponentEnvironment m_environment;
    std::shared_ptr<LanguageService> m_languages;
};

} // namespace rotavist::platform
