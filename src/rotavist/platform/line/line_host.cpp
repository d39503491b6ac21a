/*
 * Assembles the parts a control needs on one line, runs its life and carries the operator's input
 * to its components. The constructor builds the platform, the broker if one is named, the factory,
 * the scene and the context, in that order, since the later ones use the earlier. The control
 * itself comes only with createControl. Scripted actions enter through perform, which calls the
 * same methods a window would, and these find the component by name in the scene. The scene's
 * state, the histories and the broker's state leave together as one JSON object through describe.
 */
#include "rotavist/platform/line/line_host.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/components/header_component.h"
#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/line/json_view.h"
#include "rotavist/platform/line/language_notes.h"
#include "rotavist/platform/line/shift_select_sources.h"
#include "rotavist/platform/profile/line_path_resolver.h"
#include "rotavist/platform/profile/remembering_path_resolver.h"

#include <stdexcept>

namespace rotavist::platform {
namespace {

// The picture loader keeps a reference to the platform, so the platform must outlive whatever
// holds this environment; the drive map is copied instead.
ComponentEnvironment environmentOf(LinePlatform& platform, std::function<void(std::int16_t)> footer,
                                   std::function<std::string(int)> keyCaption) {
    ComponentEnvironment environment;
    environment.languagesDir = platform.languagesDir();
    // Held by shared pointer because a std::function must be copyable: copies of the callable then
    // share one resolver and what it remembers.
    environment.resolvePicture =
        [resolver = std::make_shared<RememberingPathResolver>(
             platform.componentsDir(),
             std::make_unique<LinePathResolver>(platform.componentsDir()))](
            const std::string& name) { return resolver->ResolvePath(name); };
    environment.loadPicture = [&platform](const std::string& path) {
        return platform.loadPicture(path);
    };
    environment.mapWindowsPath = [drives = platform.drives()](const std::string& path) {
        return drives.map(path).string();
    };
    environment.onFooterKeyNumber = std::move(footer);
    environment.shiftSelectSources = shiftSelectSources(platform);
    environment.shiftSelectSources.keyCaption = std::move(keyCaption);
    environment.defaultLanguage = platform.settings().language;
    return environment;
}

} // namespace

LineHost::LineHost(LineOptions options, EventLoop& loop)
    : m_platform(std::make_unique<LinePlatform>(std::move(options.lineDir), loop,
                                                std::move(options.use))) {
    // A broker address in the options or in line.json is enough to connect; a station alone is
    // refused, because without a broker it would have no effect.
    if (!options.broker.url.empty() || !m_platform->settings().mqtt.empty())
        m_broker =
            std::make_unique<LineBroker>(*m_platform, loop, options.broker, options.variables);
    else if (!options.broker.station.empty())
        throw LineError("a station needs a broker: give --mqtt URL or \"mqtt\" in line.json");
    // Moves the values out of the options, so this must follow the broker's construction, which
    // reads the same list.
    for (auto& [name, value] : options.variables)
        m_platform->variables().set(name, std::move(value));
    // Set before sayLanguageNotes below, so that the notes on the language tables already carry
    // the prefix.
    m_platform->setReportPrefix(options.reportPrefix);
    // Both callbacks look at the host's members when called, not now: the footer hook may be set
    // or replaced later, and the scene does not exist yet.
    m_factory = std::make_unique<LineComponentFactory>(environmentOf(
        *m_platform,
        [this](std::int16_t number) {
            if (m_footerKeyHook)
                m_footerKeyHook(number);
        },
        [this](int k) {
            // Yields an empty caption while there is no scene, no key with index k, or a child of
            // that name that holds another kind of component.
            auto* key =
                m_scene ? dynamic_cast<ComponentHost*>(m_scene->find("SchichtTaste", k)) : nullptr;
            auto* shiftKey = key ? dynamic_cast<KeyComponent*>(key->component().get()) : nullptr;
            return shiftKey ? shiftKey->caption() : std::string();
        }));
    sayLanguageNotes(m_factory->languages(), *m_platform);
    m_scene = std::make_unique<Scene>(*m_factory);
    m_context = std::make_unique<ModuleContext>(*m_platform, m_platform->settings().decimalPoint);
}

LineHost::~LineHost() {
    // The control goes first, while the scene, the context and the platform it was built on still
    // exist; the members then go in reverse order of their declaration.
    destroyControl();
}

MemoryVariableServer& LineHost::variables() {
    return m_platform->variables();
}

const std::filesystem::path& LineHost::lineDir() const {
    return m_platform->lineDir();
}

void LineHost::createControl() {
    // A second call while a control exists does nothing; a fresh start-up needs destroyControl
    // first.
    if (!m_control)
        m_control = std::make_unique<RotavistControl>(*m_context, *m_scene);
}

void LineHost::destroyControl() {
    // The control is destroyed while its children are still in the scene, so its tear-down can
    // reach them; also harmless when there is no control.
    m_control.reset();
    // The framework's children go with their control.
    m_scene->removeChildren();
}

void LineHost::show() {
    if (m_control)
        m_control->show();
}

void LineHost::resize(double width, double height) {
    auto& surface = m_scene->surface();
    // The surface may refuse a size with a Failure, which becomes the std::invalid_argument that
    // callers expect. The control is told to resize only once both values are in place.
    try {
        surface.putByName("Width", Value(width));
        surface.putByName("Height", Value(height));
    } catch (const Failure& failure) {
        throw std::invalid_argument("the control cannot be " + Value(width).toText() + " x " +
                                    Value(height).toText() + " twips: " + failure.description());
    }
    if (m_control)
        m_control->resize();
}

// Finds the child's entry, then its host, then the component, and carries a null through the
// chain, so a missing child, an unhosted object and a component of another type all end in the one
// error below.
template <class Part> Part& LineHost::component(child::ChildName name, int index) {
    const auto* entry = m_scene->findEntry(name.text, index);
    const auto* host = entry ? dynamic_cast<const ComponentHost*>(entry->object.get()) : nullptr;
    auto* part = host ? dynamic_cast<Part*>(host->component().get()) : nullptr;
    if (part == nullptr)
        throw std::invalid_argument("the control has no object " +
                                    Scene::displayName(name.text, index));
    return *part;
}

void LineHost::pressShiftKey(int k) {
    component<KeyComponent>(child::kSchichtTaste, k).press();
}

void LineHost::pressFooterKey(int k) {
    component<FooterComponent>(child::kFusszeile).pressKey(k);
}

void LineHost::answerShiftSelection(const std::string& answer) {
    component<ShiftSelectComponent>(child::kVRXShiftSelect).answer(answer);
}

void LineHost::selectLanguage(const std::string& code) {
    component<HeaderComponent>(child::kHeader).selectLanguage(code);
}

namespace {

// The refusal, naming the action as the session wrote it.
std::invalid_argument refused(const OperatorAction& action, const std::string& why) {
    // An action with no written form gets the bare reason, without the quoted action in front.
    return std::invalid_argument(
        action.written.empty() ? why : "action '" + action.written + "': " + why);
}

} // namespace

void LineHost::perform(const OperatorAction& action) {
    try {
        switch (action.kind) {
        case OperatorAction::Kind::Press:
            pressShiftKey(action.key);
            break;
        case OperatorAction::Kind::Pick:
            answerShiftSelection(action.text);
            break;
        case OperatorAction::Kind::Language:
            selectLanguage(action.text);
            break;
        case OperatorAction::Kind::Show:
            show();
            break;
        case OperatorAction::Kind::Resize:
            resize(action.width, action.height);
            break;
        }
    } catch (const Failure& failure) {
        throw refused(action, failure.description());
    } catch (const std::invalid_argument& refusal) {
        throw refused(action, refusal.what());
    }
}

const std::deque<std::string>& LineHost::messages() const {
    return m_platform->messages();
}

const std::deque<ErrorReport>& LineHost::reports() const {
    return m_platform->reports();
}

// Starts from the scene's own description and adds the host's lists to the same object. "broker"
// is left out, not null, when the line runs on its own files.
nlohmann::json LineHost::describe() const {
    auto json = m_scene->describe();
    json["messages"] = nlohmann::json(m_platform->messages());
    auto reports = nlohmann::json::array();
    for (const auto& report : m_platform->reports())
        reports.push_back(reportToJson(report));
    json["reports"] = std::move(reports);
    auto written = nlohmann::json::array();
    for (const auto& write : m_platform->variables().writes())
        written.push_back({{"name", write.name}, {"value", valueToJson(write.value)}});
    json["written"] = std::move(written);
    auto diagnostics = nlohmann::json::array();
    for (const auto& diagnostic : m_platform->sheetDiagnostics().current())
        diagnostics.push_back({{"source", diagnostic.source}, {"text", diagnostic.text}});
    json["diagnostics"] = std::move(diagnostics);
    if (m_broker)
        json["broker"] = m_broker->describe();
    // Comes last so that it also reaches the messages, reports and diagnostics added above;
    // strings that merely contain the line directory further in stay unchanged.
    relativisePaths(json, m_platform->lineDir().string());
    return json;
}

} // namespace rotavist::platform
