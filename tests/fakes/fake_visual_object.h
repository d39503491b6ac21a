// Recording fake of a visual object reached by property name: set(name, value) gives it a
// property (names match without regard to case); a member it lacks throws 438. A "Font"
// property holding Value::object(...) of another FakeVisualObject gives it a font with "Size".
// calls() logs "get <name>" and "put <name>" in order, writes() every accepted put;
// failures() fails the Nth get or put; failGet(), failPut() and failMember() (both) fail
// every such access to one member.
#pragma once

#include "failure_plan.h"
#include "ignore_case.h"
#include "rotavist/core/base/value.h"
#include "rotavist/core/outside/automation_object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::testing {

class FakeVisualObject : public AutomationObject {
public:
    struct Write {
        std::string name;
        Value value;
    };

    explicit FakeVisualObject(std::string typeName = "Label") : m_typeName(std::move(typeName)) {}

    // A visual object with the four geometry properties and, when fontSize > 0, a font.
    static std::shared_ptr<FakeVisualObject> withGeometry(std::string typeName, float height,
                                                          float left, float top, float width,
                                                          double fontSize = 0);

    void set(const std::string& name, Value value) { m_properties[name] = std::move(value); }
    void remove(const std::string& name) { m_properties.erase(name); }
    bool has(const std::string& name) const { return m_properties.count(name) > 0; }
    // Throws 438 for a property the object lacks.
    const Value& property(const std::string& name) const;
    // The object held by the "Font" property, or null.
    std::shared_ptr<FakeVisualObject> font() const;

    void failGet(const std::string& name, Failure failure);
    void failPut(const std::string& name, Failure failure);
    void failMember(const std::string& name, const Failure& failure) {
        failGet(name, failure);
        failPut(name, failure);
    }

    const std::vector<std::string>& calls() const { return m_calls; }
    const std::vector<Write>& writes() const { return m_writes; }
    FailurePlan& failures() { return m_failures; }

    std::string typeName() const override { return m_typeName; }
    Value getByName(std::string_view name, const std::vector<Value>& index = {}) override;
    void putByName(std::string_view name, const Value& value,
                   const std::vector<Value>& index = {}) override;

private:
    using MemberFailures = std::map<std::string, Failure, IgnoreCaseLess>;
    void enter(std::string_view verb, std::string_view name, const MemberFailures& failures);

    std::string m_typeName;
    std::map<std::string, Value, IgnoreCaseLess> m_properties;
    MemberFailures m_getFailures;
    MemberFailures m_putFailures;
    std::vector<std::string> m_calls;
    std::vector<Write> m_writes;
    FailurePlan m_failures;
};

} // namespace rotavist::testing
