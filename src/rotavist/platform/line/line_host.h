// Everything a host needs to run the control on one line installation: the platform services
// of the line, the shared component state, the scene and the component factory. `rotavist show`,
// the snapshot and the Qt window each make one and create the control on it.
#pragma once

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/services/module_context.h"
#include "rotavist/platform/components/error_report_record.h"
#include "rotavist/platform/components/line_component_factory.h"
#include "rotavist/platform/events/event_loop.h"
#include "rotavist/platform/framework/scene.h"
#include "rotavist/platform/line/line_broker.h"
#include "rotavist/platform/line/line_platform.h"
#include "rotavist/platform/line/operator_action.h"
#include "rotavist/platform/variables/memory_variable_server.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rotavist {
class RotavistControl;
}

namespace rotavist::platform {

struct LineOptions {
    std::filesystem::path lineDir;
    // Process variables set before the control starts, over those of variables.json.
    std::vector<std::pair<std::string, Value>> variables;
    // Put before each line the error log copies to standard error (reports, language notes),
    // e.g. the systemd journal's priority "<3>".
    std::string reportPrefix = {};
    // The plant's broker, when the options or line.json name one.
    BrokerChoice broker = {};
    // Whether the host is a panel, which writes its line's log and publishes; else it only looks.
    LineUse use = {};
};

class LineHost {
public:
    // Throws LineError when the line directory or one of its files cannot be used.
    LineHost(LineOptions options, EventLoop& loop);
    ~LineHost();
    LineHost(const LineHost&) = delete;
    LineHost& operator=(const LineHost&) = delete;

    LinePlatform& platform() { return *m_platform; }
    ModuleContext& context() { return *m_context; }
    Scene& scene() { return *m_scene; }
    MemoryVariableServer& variables();
    // The line's language tables, whose current language the header switches.
    LanguageService& languages() { return m_factory->languages(); }
    const std::filesystem::path& lineDir() const;
    // The plant's broker, or null when the line runs on its own files.
    LineBroker* broker() { return m_broker.get(); }

    // Creates the control (its start-up) and destroys it (its tear-down). One at a time.
    void createControl();
    void destroyControl();
    RotavistControl* control() { return m_control.get(); }

    // The host's part of the control's life: show it, resize it (twips) as a window would.
    // resize throws std::invalid_argument for a size the control cannot take.
    void show();
    void resize(double width, double height);
    // The operator's input, the one way the window and scripted sessions press and choose.
    // Each throws std::invalid_argument when the object it needs is missing (or, for the
    // footer, not shown) and hands on the component's Failure when it refuses.
    void pressShiftKey(int k);
    void pressFooterKey(int k);
    void answerShiftSelection(const std::string& answer);
    void selectLanguage(const std::string& code);

    // An operator action of a scripted session, through the calls above; throws
    // std::invalid_argument naming the action when the object it needs is missing or refuses
    // it.
    void perform(const OperatorAction& action);

    // A press on a footer key in use, with its key number (the demo quits on the exit key).
    void setFooterKeyHook(std::function<void(std::int16_t)> hook) {
        m_footerKeyHook = std::move(hook);
    }

    // What happened so far (bounded unless the platform's history limit was lifted).
    const std::deque<std::string>& messages() const;
    const std::deque<ErrorReport>& reports() const;
    // The scene with "messages", "reports", "written" and "diagnostics" (why sheets in use
    // cannot be read) added, and "broker" when there is one; pictures relative to the line.
    nlohmann::json describe() const;

private:
    // The component the control's child of that name holds.
    template <class Part> Part& component(child::ChildName name, int index = kNoIndex);

    std::unique_ptr<LinePlatform> m_platform;
    // Goes before the platform, after everything that uses its connection.
    std::unique_ptr<LineBroker> m_broker;
    std::unique_ptr<LineComponentFactory> m_factory;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<ModuleContext> m_context;
    std::unique_ptr<RotavistControl> m_control;
    std::function<void(std::int16_t)> m_footerKeyHook;
};

} // namespace rotavist::platform
