// The VisiWin language selection ("VWSLanguageLib.VWSLangSelect"): looks a text key up in
// the current language of the line.
#pragma once

#include "rotavist/core/outside/language_members.h"
#include "rotavist/platform/components/component_object.h"
#include "rotavist/platform/components/language_service.h"

#include <memory>
#include <string>

namespace rotavist::platform {

class VWSLangSelectComponent : public ComponentObject {
public:
    static constexpr DispId kGetText = members::language_select::kGetText;

    explicit VWSLangSelectComponent(std::shared_ptr<LanguageService> languages,
                                    ComponentEvents events = {});

    std::string typeName() const override { return "VWSLangSelect"; }
    // "GetText"(key), id 34: the text of the key in the current language; throws the
    // language tables' Failure 5 for a missing key, 450 for another argument count.
    // "Language" reads the current code. Unknown names: 438.
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    Value callByName(std::string_view name, std::vector<Value>& args) override;
    nlohmann::json describe() const override;

private:
    std::shared_ptr<LanguageService> m_languages;
};

} // namespace rotavist::platform
