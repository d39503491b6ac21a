#include "rotavist/core/control/child_inventory.h"

#include "rotavist/core/control/text_keys.h"

#include <cstdint>
#include <string>
#include <utility>

namespace rotavist::child {

namespace {

using Settings = std::vector<std::pair<std::string, Value>>;

constexpr const char* kFontFace = "Lucida Sans Unicode";
constexpr double kTextSize = 15.75;
constexpr double kLargeTextSize = 20.25;
constexpr double kTitleSize = 26.25;
constexpr std::int16_t kCentred = 2;
constexpr std::int16_t kTransparent = 0;
constexpr std::int16_t kSolidFill = 0;

Value colour(std::int32_t bgr) {
    return Value(bgr);
}
Value small(std::int16_t v) {
    return Value(v);
}

ChildDesign design(ChildName name, int index, ChildKind kind, float left, float top, float width,
                   float height) {
    ChildDesign made;
    made.name = name.text;
    made.index = index;
    made.kind = kind;
    made.left = left;
    made.top = top;
    made.width = width;
    made.height = height;
    return made;
}

ChildDesign label(ChildName name, int index, float left, float top, float width, float height,
                  Settings settings, double fontSize = kTextSize) {
    ChildDesign made = design(name, index, ChildKind::Label, left, top, width, height);
    made.settings = {{"BackStyle", small(kTransparent)},
                     {"FontName", Value(kFontFace)},
                     {"FontSize", Value(fontSize)},
                     {"FontBold", Value::boolean(true)}};
    for (auto& setting : settings)
        made.settings.push_back(std::move(setting));
    return made;
}

ChildDesign component(ChildName name, int index, std::string className, float left, float top,
                      float width, float height, Settings settings = {}) {
    ChildDesign made = design(name, index, ChildKind::Component, left, top, width, height);
    made.className = std::move(className);
    made.settings = std::move(settings);
    return made;
}

ChildDesign bar(int i) {
    ChildDesign made = design(kDrehBalken, i, ChildKind::Shape, 8230, record::rowTop(i) - 15.0f,
                              i == 1 ? 10740.0f : 600.0f, 435);
    made.settings = {{"BorderColor", colour(0xFFFF00)},
                     {"FillColor", colour(0xFFFF00)},
                     {"FillStyle", small(kSolidFill)},
                     {"Visible", Value::boolean(false)}};
    return made;
}

ChildDesign shiftKey(int k) {
    const float left = 9735.0f - 660.0f * static_cast<float>(k - 1);
    const std::string caption = k == 1 ? "0" : "-" + std::to_string(k - 1);
    return component(kSchichtTaste, k, "TalvorKey.Key", left, 2445, 645, 660,
                     {{"backcolor", colour(0x808000)},
                      {"backcolortasteunten", colour(0xC0C0C0)},
                      {"shadowcolortopleft", colour(0xC0C000)},
                      {"shadowcolorbottomright", colour(0x406000)},
                      {"forecolor", colour(0xFFFFFF)},
                      {"maskcolor", colour(0xFFFF00)},
                      {"textalignment", small(7)},
                      {"picalignment", small(k == kArchiveKey ? 7 : 0)},
                      {"enabled", Value::boolean(true)},
                      {"unten", Value::boolean(false)},
                      {"mouseupdownenabled", Value::boolean(true)},
                      {"key", small(0)},
                      {"caption", Value(caption)},
                      {"FontName", Value(kFontFace)},
                      {"FontSize", Value(kLargeTextSize)},
                      {"FontBold", Value::boolean(true)}});
}

std::vector<ChildDesign> build() {
    const Value hidden = Value::boolean(false);
    const Value centred = small(kCentred);
    std::vector<ChildDesign> specs;
    specs.push_back(
        label(kDurchZahl, kNoIndex, 6540, record::kSummaryRowTop, 1530, 405,
              {{"Caption", Value("0000")}, {"Alignment", centred}, {"Visible", hidden}}));
    specs.push_back(label(kDurchBeschriftung, kNoIndex, 285, record::kSummaryRowTop, 6045, 405,
                          {{"Caption", Value("")}}));
    for (int i = 1; i <= kRows; ++i)
        specs.push_back(bar(i));
    specs.push_back(
        label(kDrehGesammt, kNoIndex, 6540, record::kTotalRowTop, 1530, 405,
              {{"Caption", Value("00:00:00")}, {"Alignment", centred}, {"Visible", hidden}}));
    specs.push_back(label(kDrehGesammtEinheit, kNoIndex, 8280, record::kTotalRowTop, 1800, 405,
                          {{"Caption", Value("= 100 %")}}));
    specs.push_back(
        label(kUeber, kHeadingIndex, 285, 4395, 6045, 405, {{"Caption", Value("Label1g")}}));
    for (int i = 1; i <= kRows; ++i)
        specs.push_back(
            label(kZeit, i, 6540, record::rowTop(i), 1530, 405,
                  {{"Caption", Value("00:00:00")}, {"Alignment", centred}, {"Visible", hidden}}));
    for (int i = 1; i <= kRows; ++i)
        specs.push_back(label(kDrehBeschriftung, i, 285, record::rowTop(i), 6045, 405,
                              {{"Caption", Value("00000000")}, {"Visible", hidden}}));
    specs.push_back(
        label(kZeitAnzeige, kNoIndex, 14685, 2505, 4290, 600,
              {{"Caption", Value("")}, {"Alignment", centred}, {"ForeColor", colour(0xFFFFFF)}},
              kLargeTextSize));
    specs.push_back(
        label(kDatumAnzeige, kNoIndex, 11250, 2505, 2625, 600,
              {{"Caption", Value("")}, {"Alignment", centred}, {"ForeColor", colour(0xFFFFFF)}},
              kLargeTextSize));
    specs.push_back(component(kVRXShiftSelect, kNoIndex, "TalvorVRXShiftSelect.VRXShiftSelect",
                              2985, 4500, 4500, 3000, {{"Visible", hidden}}));
    specs.push_back(component(kFusszeile, kNoIndex, "TalvorFußzeile.Fußzeile", 0, 13740, 19200,
                              1620, {{"mithilfe", Value::boolean(false)}}));
    specs.push_back(component(kHeader, kNoIndex, "TalvorHeader.Header", 0, 0, 19200, 1560));
    specs.push_back(component(kUeberschrift, kNoIndex, "VWSLanguageLib.VWSIndex", 0, 1560, 19200,
                              680,
                              {{"TextKey", Value(std::string("@") + names::kTitleTextKey)},
                               {"FontName", Value(kFontFace)},
                               {"FontSize", Value(kTitleSize)},
                               {"FontBold", Value::boolean(true)}}));
    for (int k = 1; k <= kShiftKeys; ++k)
        specs.push_back(shiftKey(k));
    ChildDesign language =
        component(kVWLanguage, kNoIndex, "VWSLanguageLib.VWSLangSelect", 0, 0, 0, 0);
    language.placed = false;
    specs.push_back(std::move(language));
    return specs;
}

} // namespace

std::vector<ChildDesign> inventory() {
    return build();
}

} // namespace rotavist::child
