/*
 * Offers the current language as a readable and writable value and also as a method, with both
 * ways of changing it ending in selectLanguage. The list of languages and the current choice live
 * in the shared LanguageService; the component keeps no copy. A successful selection updates the
 * service first, then the write count, and raises the event last, so a handler already finds the
 * new language in place.
 */
#include "rotavist/platform/components/header_component.h"

#include "rotavist/core/base/ascii.h"

namespace rotavist::platform {

namespace {
constexpr std::string_view kHeaderSource = "TalvorHeader";
}

HeaderComponent::HeaderComponent(std::shared_ptr<LanguageService> languages, ComponentEvents events)
    : ComponentObject({}, std::move(events)), m_languages(std::move(languages)) {}

Value HeaderComponent::getByName(std::string_view name, const std::vector<Value>& index) {
    if (ascii::equalIgnoringCase(name, "Language")) {
        requireArguments(name, index, 0);
        return Value(m_languages->current().code);
    }
    throwMemberMissing(name);
}

void HeaderComponent::putByName(std::string_view name, const Value& value,
                                const std::vector<Value>& index) {
    if (!ascii::equalIgnoringCase(name, "Language"))
        throwMemberMissing(name);
    requireArguments(name, index, 0);
    selectLanguage(value.toText());
}

Value HeaderComponent::callByName(std::string_view name, std::vector<Value>& args) {
    if (ascii::equalIgnoringCase(name, "SelectLanguage")) {
        requireArguments(name, args, 1);
        selectLanguage(args[0].toText());
        return {};
    }
    throwMemberMissing(name);
}

void HeaderComponent::selectLanguage(const std::string& code) {
    // Checked before anything changes, so an unknown code leaves the current language and the
    // write count as they were.
    if (!m_languages->hasLanguage(code))
        throw Failure(err::kInvalidProcedureCall,
                      "Unknown language '" + code + "'; the line has " + languageCodes(),
                      std::string(kHeaderSource));
    m_languages->setCurrent(code);
    countWrite("Language");
    changed();
    // Picking the language that is already current gets here as well, so the event is raised for
    // it too. The code is read back from the service, not taken from the caller's text.
    std::vector<Value> args{Value(m_languages->current().code)};
    raise("SpracheGeandert", args);
}

std::string HeaderComponent::languageCodes() const {
    std::string codes;
    // The separator goes before every code but the first: DE and EN give "DE, EN".
    for (const auto& language : m_languages->languages())
        codes += (codes.empty() ? "" : ", ") + language.code;
    return codes.empty() ? "no language table" : codes;
}

nlohmann::json HeaderComponent::describe() const {
    nlohmann::json languages = nlohmann::json::array();
    for (const auto& language : m_languages->languages())
        languages.push_back({{"code", language.code}, {"name", language.name}});
    nlohmann::json current = nullptr;
    // With no languages, current() is not asked and the field stays null.
    if (!m_languages->languages().empty())
        current = m_languages->current().code;
    return {{"type", typeName()}, {"languages", std::move(languages)}, {"current", current}};
}

} // namespace rotavist::platform
