/*
 * Collects what a report needs from the line's language into one self-contained value: texts,
 * font, direction and decimal point. Both lookOf functions end in the same constructor, which
 * copies the table, so pages can be drawn without the language service.
 */
#include "rotavist/qt/report_look.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/text_keys.h"
#include "rotavist/platform/figures/export_fields.h"
#include "rotavist/qt/text_direction.h"

namespace rotavist::qt {

// These two texts are the display's own, so a key that drifts from the control's stops the build.
static_assert(std::string_view(report_text::kRowHeading.key) == names::kHeadingTextKey);
static_assert(std::string_view(report_text::kSummaryHeading.key) == names::kSummaryTextKey);

ReportLook::ReportLook(const platform::LanguageService& languages, bool arabic, char decimalPoint)
    : m_rightToLeft(arabic), m_decimalPoint(decimalPoint) {
    try {
        // May throw Failure; direction and decimal point then stay as the caller gave them.
        const auto& language = languages.current();
        m_texts = language.texts;
        if (!language.fontName.empty())
            m_fontFamily = QString::fromStdString(platform::validUtf8(language.fontName));
        m_rightToLeft =
            readsRightToLeft(arabic, QString::fromStdString(platform::validUtf8(language.name)));
    } catch (const Failure&) {
        // No table at all: the English texts and the default font.
    }
}

// A key present with an empty text gives that empty text, not the English.
QString ReportLook::text(const ReportText& text) const {
    const auto found = m_texts.find(text.key);
    return found == m_texts.end() ? QString::fromUtf8(text.english)
                                  : QString::fromStdString(platform::validUtf8(found->second));
}

ReportLook lookOf(platform::LineHost& host) {
    return ReportLook(host.languages(), host.context().resolution().arabic,
                      host.context().decimalPoint());
}

ReportLook lookOf(const platform::LinePlatform& platform) {
    // May end with this function, since the look keeps copies.
    const platform::LanguageService languages(platform.languagesDir(),
                                              platform.settings().language);
    return ReportLook(languages, false, platform.settings().decimalPoint);
}

} // namespace rotavist::qt
