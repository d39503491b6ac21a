/*
 * Answers gets and puts by name from a property map. Both first pass through enter, which logs the
 * access and may throw, so a failed access shows in the log but changes no property and adds no
 * write. Setting a property directly skips the log and the failures.
 */
#include "fake_visual_object.h"

namespace rotavist::testing {

std::shared_ptr<FakeVisualObject> FakeVisualObject::withGeometry(std::string typeName, float height,
                                                                 float left, float top, float width,
                                                                 double fontSize) {
    auto object = std::make_shared<FakeVisualObject>(std::move(typeName));
    object->set("Height", Value(static_cast<double>(height)));
    object->set("Left", Value(static_cast<double>(left)));
    object->set("Top", Value(static_cast<double>(top)));
    object->set("Width", Value(static_cast<double>(width)));
    // With the default 0 there is no "Font" property at all, so font() gives null and a get of
    // "Font" throws 438.
    if (fontSize > 0) {
        auto font = std::make_shared<FakeVisualObject>("Font");
        font->set("Size", Value(fontSize));
        object->set("Font", Value::object(font));
    }
    return object;
}

const Value& FakeVisualObject::property(const std::string& name) const {
    auto it = m_properties.find(name);
    if (it == m_properties.end())
        throwMemberMissing(name);
    return it->second;
}

std::shared_ptr<FakeVisualObject> FakeVisualObject::font() const {
    auto it = m_properties.find("Font");
    if (it == m_properties.end() || !it->second.isObject())
        return nullptr;
    // An object of another type under "Font" also gives null, because the cast fails.
    return std::dynamic_pointer_cast<FakeVisualObject>(it->second.object());
}

void FakeVisualObject::failGet(const std::string& name, Failure failure) {
    m_getFailures.insert_or_assign(name, std::move(failure));
}

void FakeVisualObject::failPut(const std::string& name, Failure failure) {
    m_putFailures.insert_or_assign(name, std::move(failure));
}

void FakeVisualObject::enter(std::string_view verb, std::string_view name,
                             const MemberFailures& failures) {
    m_calls.push_back(std::string(verb) + " " + std::string(name));
    // The general plan comes first, so it also counts accesses that the member's own failure then
    // refuses.
    m_failures.onCall();
    if (auto it = failures.find(name); it != failures.end())
        throw it->second;
}

Value FakeVisualObject::getByName(std::string_view name, const std::vector<Value>&) {
    enter("get", name, m_getFailures);
    return property(std::string(name));
}

void FakeVisualObject::putByName(std::string_view name, const Value& value,
                                 const std::vector<Value>&) {
    enter("put", name, m_putFailures);
    // A put looks the name up and never adds it; only set() gives the object a new property.
    auto it = m_properties.find(name);
    if (it == m_properties.end())
        throwMemberMissing(name);
    it->second = value;
    m_writes.push_back({std::string(name), value});
}

} // namespace rotavist::testing
