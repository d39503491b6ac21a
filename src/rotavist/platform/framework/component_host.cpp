/*
 * Gives a wrapped component a position, size and visibility of its own. Access by id goes straight
 * to the component, while reads, writes and write counts by name look for a placement member first
 * and fall through to the component otherwise. The component's change notices are passed on as
 * this object's own for as long as the site lives.
 */
#include "rotavist/platform/framework/component_host.h"

namespace rotavist::platform {

// The base gets Placement's name table, so an index from memberIndex can be cast straight to
// Placement::Member.
ComponentHost::ComponentHost(std::shared_ptr<SceneObject> component)
    : SceneObject(Placement::kMemberNames), m_component(std::move(component)) {
    m_component->setChangeListener([this] { changed(); });
}

// The component may outlive its site when someone else still holds it.
ComponentHost::~ComponentHost() {
    m_component->setChangeListener({});
}

Value ComponentHost::get(DispId id, const std::vector<Value>& index) {
    return m_component->get(id, index);
}

void ComponentHost::put(DispId id, const Value& value, const std::vector<Value>& index) {
    m_component->put(id, value, index);
}

Value ComponentHost::call(DispId id, std::vector<Value>& args) {
    return m_component->call(id, args);
}

Value ComponentHost::getByName(std::string_view name, const std::vector<Value>& index) {
    // A placement name hides a component member of the same name, and index plays no part in it.
    if (const MemberIndex member = memberIndex(name); member != kNoMember)
        return m_placement.get(static_cast<Placement::Member>(member));
    return m_component->getByName(name, index);
}

void ComponentHost::putByName(std::string_view name, const Value& value,
                              const std::vector<Value>& index) {
    if (const MemberIndex member = memberIndex(name); member != kNoMember) {
        // The placement converts and stores first, so a rejected value throws before the write is
        // recorded.
        wrote(member, m_placement.put(static_cast<Placement::Member>(member), value));
        return;
    }
    m_component->putByName(name, value, index);
}

Value ComponentHost::callByName(std::string_view name, std::vector<Value>& args) {
    return m_component->callByName(name, args);
}

int ComponentHost::writeCount(std::string_view member) const {
    if (memberIndex(member) != kNoMember)
        return SceneObject::writeCount(member);
    return m_component->writeCount(member);
}

void ComponentHost::resetWriteCounts() {
    SceneObject::resetWriteCounts();
    m_component->resetWriteCounts();
}

nlohmann::json ComponentHost::describe() const {
    nlohmann::json out = m_component->describe();
    if (!out.is_object())
        out = nlohmann::json::object();
    // Added last, so the placement's keys replace equal keys in the component's description.
    m_placement.describeInto(out);
    return out;
}

} // namespace rotavist::platform
