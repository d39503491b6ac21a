/*
 * Turns reads and writes of single members on late-bound objects into typed calls, and keeps no
 * state of its own. The caption tests read the caption and compare it as text, which lets a caller
 * skip a write that would change nothing. The font copies first fetch the font object of each
 * label, then carry one property across. A font or data source that is not there becomes a failure
 * here, so what is returned can be used without a null test.
 */
#include "rotavist/core/control/object_access.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/outside/language_members.h"

#include <cstdint>
#include <utility>

namespace rotavist::access {

namespace {

std::shared_ptr<AutomationObject> requireObject(const Value& value) {
    auto object = value.object();
    if (!object)
        throw standardFailure(err::kObjectNotSet);
    return object;
}

// The held text itself, or the value's conversion kept in converted.
std::string_view textOf(const Value& value, std::string& converted, char decimalPoint) {
    // The view returned points into value or into converted, so both must outlive it.
    if (const std::string* text = value.textIf())
        return *text;
    converted = value.toText(decimalPoint);
    return converted;
}

} // namespace

float floatMember(AutomationObject& object, std::string_view member) {
    return object.getByName(member).toSingle();
}

void setVisible(const ChildHandle& child, bool visible) {
    child.put(ChildHandle::Member::Visible, flag(visible));
}

bool isVisible(const ChildHandle& child) {
    return child.get(ChildHandle::Member::Visible).toBool();
}

bool captionDiffers(const ChildHandle& child, std::string_view text, char decimalPoint) {
    // Kept in a local because the view from textOf may point into it during the comparison.
    const Value shown = child.get(ChildHandle::Member::Caption);
    std::string converted;
    return textOf(shown, converted, decimalPoint) != text;
}

bool captionDiffersFromValue(const ChildHandle& child, const Value& value, char decimalPoint) {
    const Value shown = child.get(ChildHandle::Member::Caption);
    // Two buffers, because both views are alive at once; with a shared one the second conversion
    // would overwrite the text of the first.
    std::string convertedShown;
    std::string convertedValue;
    return textOf(shown, convertedShown, decimalPoint) !=
           textOf(value, convertedValue, decimalPoint);
}

void setCaption(const ChildHandle& child, std::string text) {
    child.put(ChildHandle::Member::Caption, Value(std::move(text)));
}

bool widthDiffers(const ChildHandle& child, std::int16_t width) {
    return child.get(ChildHandle::Member::Width).compareWith(width) != 0;
}

void setWidth(const ChildHandle& child, std::int16_t width) {
    child.put(ChildHandle::Member::Width, Value(width));
}

void setForeColor(AutomationObject& object, std::int32_t colour) {
    object.putByName("ForeColor", Value(colour));
}

std::shared_ptr<AutomationObject> labelFont(AutomationObject& label) {
    return requireObject(label.getByName("Font"));
}

std::shared_ptr<AutomationObject> indexFont(AutomationObject& indexLabel) {
    return requireObject(indexLabel.get(members::language_index::kFont));
}

void copyFontName(AutomationObject& indexLabel, AutomationObject& label) {
    const Value name = indexFont(indexLabel)->get(members::font::kName);
    labelFont(label)->putByName("Name", name);
}

void copyFontCharset(AutomationObject& indexLabel, AutomationObject& label) {
    // Brought to 16 bits before the write, so a character set that does not convert fails before
    // the label is touched. The name in copyFontName is passed on as read.
    const std::int16_t charset = indexFont(indexLabel)->get(members::font::kCharset).toInt16();
    labelFont(label)->putByName("Charset", Value(charset));
}

DataAcquisitionObject& source(const std::shared_ptr<DataAcquisitionObject>& object) {
    if (!object)
        throw standardFailure(err::kObjectNotSet);
    return *object;
}

} // namespace rotavist::access
