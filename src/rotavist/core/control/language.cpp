// Following a language change in the header: the labels with language-dependent text take
// the font of the new language, and the two texts the control places are looked up again.
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/control/text_keys.h"
#include "rotavist/core/outside/language_members.h"

namespace rotavist {

namespace {

using namespace child;

} // namespace

std::string RotavistControl::lookUpText(const std::string& textKey) {
    std::vector<Value> args{Value(textKey)};
    return child(kVWLanguage)
        .call(members::language_select::kGetText, args)
        .toText(m_context.decimalPoint());
}

void RotavistControl::Header_SpracheGeandert() {
    Procedure p(m_context, "Header_SpracheGeandert");
    followTitleFont(p, kUeber, kHeadingIndex);
    followTitleFont(p, kDrehBeschriftung, 1);
    followTitleFont(p, kDurchBeschriftung, kNoIndex);
    for (int i = 2; i <= kRows; ++i)
        followTitleFont(p, kDrehBeschriftung, i);
    showLanguageTexts(p);
}

void RotavistControl::showLanguageTexts(Procedure& p) {
    p([&] {
        access::setCaption(handle(kUeber, kHeadingIndex), lookUpText(names::kHeadingTextKey));
    });
    p([&] { access::setCaption(handle(kDurchBeschriftung), lookUpText(names::kSummaryTextKey)); });
}

void RotavistControl::followTitleFont(Procedure& p, ChildName name, int index) {
    p([&] { access::copyFontName(child(kUeberschrift), child(name, index)); });
    p([&] { access::copyFontCharset(child(kUeberschrift), child(name, index)); });
}

} // namespace rotavist
