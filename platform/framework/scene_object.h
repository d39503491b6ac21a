// The base of every object the scene holds (labels, bars, the surface, components): counts
// writes per member, so "written only when it differs" is observable, and tells the host
// when it changed, so only changed objects are repainted.
#pragma once

#include "outside/automation_object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rotavist::platform {

class SceneObject : public AutomationObject {
  public:
    // Number of accepted writes of a member (by its name, without regard to case) since
    // creation or the last reset; a write of the value already held counts, a refused one not.
    virtual int writeCount(std::string_view member) const;
    // Design values are the object's initial state, not writes of the control: the scene
    // forgets the writes that applied them.
    virtual void resetWriteCounts() { m_writes.clear(); }
    // Called after every write that changed what is shown.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }
    // The object's shown state for the scriptable view: its members under their names.
    virtual nlohmann::json describe() const = 0;

  protected:
    void countWrite(std::string_view member);
    void changed() const {
        if (m_listener)
            m_listener();
    }
    // Counts the write and, when it changed the shown state, notifies.
    void wrote(std::string_view member, bool changedShown) {
        countWrite(member);
        if (changedShown)
            changed();
    }

  private:
    std::map<std::string, int> m_writes; // keys lower-cased
    std::function<void()> m_listener;
};

// Lower-cases ASCII letters, for member names matched without regard to case.
std::string lowerAscii(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// A number for the scriptable view: whole values print without a fraction ("4920", not
// "4920.0").
nlohmann::json jsonNumber(double value);
// A 32-bit float (twips) for the scriptable view, with the digits the float really has
// ("1530.3", not "1530.300048828125").
nlohmann::json jsonSingle(float value);

} // namespace rotavist::platform
