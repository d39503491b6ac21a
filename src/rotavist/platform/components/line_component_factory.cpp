/*
 * Maps a class name to a new component and hands it the services it works with. The language
 * tables are loaded once, in the constructor, and the same LanguageService goes to the header, the
 * shift selection and both language components, so a change made through one is seen by the
 * others. The environment is kept for the factory's lifetime because create may be called again
 * and again.
 */
#include "rotavist/platform/components/line_component_factory.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/components/header_component.h"
#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/components/vws_index_component.h"
#include "rotavist/platform/components/vws_lang_select_component.h"

namespace rotavist::platform {

// m_languages is built from m_environment, not from the parameter, which has been moved from by
// then. This needs m_environment to be declared first in the class.
LineComponentFactory::LineComponentFactory(ComponentEnvironment environment)
    : m_environment(std::move(environment)),
      m_languages(std::make_shared<LanguageService>(m_environment.languagesDir,
                                                    m_environment.defaultLanguage)) {}

std::shared_ptr<SceneObject> LineComponentFactory::create(const std::string& className,
                                                          ComponentEvents events) {
    if (ascii::equalIgnoringCase(className, "TalvorKey.Key"))
        return std::make_shared<KeyComponent>(std::move(events));
    if (ascii::equalIgnoringCase(className, "TalvorFußzeile.Fußzeile"))
        return std::make_shared<FooterComponent>(
            m_environment.resolvePicture, m_environment.loadPicture,
            m_environment.onFooterKeyNumber, std::move(events));
    if (ascii::equalIgnoringCase(className, "TalvorHeader.Header"))
        return std::make_shared<HeaderComponent>(m_languages, std::move(events));
    if (ascii::equalIgnoringCase(className, "TalvorVRXShiftSelect.VRXShiftSelect")) {
        // A copy, so the stored environment stays as it was given; its languages are replaced by
        // the factory's own, whatever the caller had put there.
        ShiftSelectSources sheets = m_environment.shiftSelectSources;
        sheets.languages = m_languages;
        return std::make_shared<ShiftSelectComponent>(m_environment.mapWindowsPath,
                                                      std::move(events), std::move(sheets));
    }
    if (ascii::equalIgnoringCase(className, "VWSLanguageLib.VWSIndex"))
        return std::make_shared<VWSIndexComponent>(m_languages, std::move(events));
    if (ascii::equalIgnoringCase(className, "VWSLanguageLib.VWSLangSelect"))
        return std::make_shared<VWSLangSelectComponent>(m_languages, std::move(events));
    // Reached only when no name matched; events has not been moved from in that case.
    throw Failure(err::kCannotCreate, "ActiveX component can't create object (" + className + ")");
}

} // namespace rotavist::platform
