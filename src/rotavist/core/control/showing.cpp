// Each time the control is shown: the footer layout for the machine from the layout file,
// the two language texts, the background picture, the shift keys and a new shift view.
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/config/ini_reader.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/object_access.h"
#include "rotavist/core/control/text_keys.h"
#include "rotavist/core/services/picture.h"

namespace rotavist {

namespace {

using namespace child;

} // namespace

void RotavistControl::UserControl_Show() {
    Procedure p(m_context, "UserControl_Show");
    ControlState& s = m_state;
    const char dp = m_context.decimalPoint();
    const std::string& resolution = m_context.resolution().resolutionText;
    const std::string& name = s.OcxName;

    // A layout file that cannot be read leaves every footer key out of use.
    p([&] {
        OpenIni(m_context, name + "\\" + name + ".ini", FilePath::Resolve, IfMissing::Silent);
    });
    for (const footer::KeyRole& footerKey : footer::kKeys) {
        if (!footer::readFromLayoutFile(footerKey))
            continue;
        FooterKeyEntry& entry = s.footerKeys[static_cast<std::size_t>(footerKey.number)];
        const std::string key = "F" + Value(static_cast<std::int16_t>(footerKey.number)).toText(dp);
        p([&] {
            const bool shown =
                InputIniBoolean(m_context, "Machine" + Value(s.AktuelleMaschine).toText(dp), key,
                                IfMissing::Silent);
            entry.shown = shown;
        });
        if (p.test([&] { return entry.shown; }))
            p([&] {
                entry.picture = InputIniString(m_context, "Footer", key, IfMissing::ShowMessage);
            });
        else
            p([&] { entry.picture = "Standard\\empty_" + resolution + ".gif"; });
    }
    p([&] { CloseIni(m_context); });
    showLanguageTexts(p);
    const auto background = [&](const char* scheme) {
        auto picture = HoleBild(m_context, name + "\\" + name + scheme + resolution + ".bmp");
        m_site.surface().putByName("Picture", picture ? Value::object(picture) : Value());
    };
    if (p.test([&] { return s.HinterBde; }))
        p([&] { background("_H_"); });
    else
        p([&] { background("_F_"); });
    for (int k = 1; k <= kShiftKeys; ++k)
        p([&] { access::setVisible(handle(kSchichtTaste, k), true); });
    p([&] { NeueSchicht(); });
}

} // namespace rotavist
