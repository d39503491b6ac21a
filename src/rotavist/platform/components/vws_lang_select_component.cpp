/*
 * Answers late-bound calls for the current language's code and for texts by key, taking both from
 * the shared language service. It keeps no copy of either, so a change of language shows at the
 * next call.
 */
#include "rotavist/platform/components/vws_lang_select_component.h"

#include "rotavist/core/base/ascii.h"

#include <array>

namespace rotavist::platform {

namespace {
constexpr std::array<DispatchMember, 1> kMembers{{{VWSLangSelectComponent::kGetText, "GetText"}}};
}

VWSLangSelectComponent::VWSLangSelectComponent(std::shared_ptr<LanguageService> languages,
                                               ComponentEvents events)
    : ComponentObject(kMembers, std::move(events)), m_languages(std::move(languages)) {}

Value VWSLangSelectComponent::getByName(std::string_view name, const std::vector<Value>& index) {
    if (ascii::equalIgnoringCase(name, "Language")) {
        requireArguments(name, index, 0);
        return Value(m_languages->current().code);
    }
    // A lookup reads like a parameterised property to a late-bound caller.
    if (ascii::equalIgnoringCase(name, "GetText")) {
        // callByName takes its arguments by non-const reference, so the constant index is copied
        // first. Both ways of calling thus share one argument check and one lookup.
        std::vector<Value> args = index;
        return callByName(name, args);
    }
    throwMemberMissing(name);
}

Value VWSLangSelectComponent::callByName(std::string_view name, std::vector<Value>& args) {
    if (ascii::equalIgnoringCase(name, "GetText")) {
        // Has to come before args[0] is read, which needs one argument to be there.
        requireArguments(name, args, 1);
        return Value(m_languages->text(args[0].toText()));
    }
    throwMemberMissing(name);
}

nlohmann::json VWSLangSelectComponent::describe() const {
    // Stays JSON null while no languages are loaded, so that current() is not asked then.
    nlohmann::json current = nullptr;
    if (!m_languages->languages().empty())
        current = m_languages->current().code;
    return {{"type", typeName()}, {"language", current}};
}

} // namespace rotavist::platform
