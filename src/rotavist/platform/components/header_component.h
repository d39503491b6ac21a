// The maker's header ("TalvorHeader.Header"): offers the line's languages and, when the
// operator picks one, makes it current and raises SpracheGeandert.
#pragma once

#include "rotavist/platform/components/component_object.h"
#include "rotavist/platform/components/language_service.h"

#include <memory>
#include <string>

namespace rotavist::platform {

class HeaderComponent : public ComponentObject {
public:
    HeaderComponent(std::shared_ptr<LanguageService> languages, ComponentEvents events);

    std::string typeName() const override { return "Header"; }
    // "Language" (read: the current code; write: selectLanguage) and the method
    // "SelectLanguage"(code). Unknown names: 438.
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;
    Value callByName(std::string_view name, std::vector<Value>& args) override;
    nlohmann::json describe() const override;

    // Makes the language current, so the language labels follow, then raises
    // SpracheGeandert with the code. Throws Failure 5 naming an unknown code and the codes
    // the line has (no event).
    void selectLanguage(const std::string& code);
    // The languages offered and which is current, for a painter: cheaper than describe().
    const LanguageService& languages() const { return *m_languages; }

private:
    std::string languageCodes() const;

    std::shared_ptr<LanguageService> m_languages;
};

} // namespace rotavist::platform
