// The control started and shown on the line at each resolution class, for each machine: the
// pictures it and its footer load, their sizes against what shows them, and the labels of the
// line's own class for the caption widths.
#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/rotavist_control.h"
#include "rotavist/core/control/variable_names.h"
#include "rotavist/core/services/resolution.h"
#include "rotavist/platform/check/check_steps.h"
#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/components/line_component_factory.h"
#include "rotavist/platform/components/vws_index_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/scene.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/profile/line_path_resolver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace rotavist::platform {

namespace {

// lineClass() falls back to the last element, so 1280 has to stay at the end.
constexpr std::array<std::int16_t, 3> kResolutionClasses{800, 1024, 1280};
// These two texts tag the picture loads and also name the place in a fault; checkPicture() tells
// the background from the key's picture by them.
constexpr const char* kArchiveKey = "archive key";
constexpr const char* kBackground = "background picture";

struct PixelSize {
    long width = 0;
    long height = 0;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

PixelSize pixels(double widthTwips, double heightTwips, float twipsPerPixel) {
    return {std::lround(widthTwips / twipsPerPixel), std::lround(heightTwips / twipsPerPixel)};
}

PixelSize pictureSize(const PictureFile& picture) {
    return {picture.widthPixels(), picture.heightPixels()};
}

ComponentEnvironment environmentOf(LinePlatform& line) {
    ComponentEnvironment environment;
    environment.languagesDir = line.languagesDir();
    // The function owns its resolver; mutable lets ResolvePath work on that stored copy.
    environment.resolvePicture =
        [resolver = LinePathResolver(line.componentsDir())](const std::string& name) mutable {
            return resolver.ResolvePath(name);
        };
    environment.loadPicture = [](const std::string& path) { return loadPictureFile(path); };
    environment.mapWindowsPath = [drives = line.drives()](const std::string& path) {
        return drives.map(path).string();
    };
    environment.defaultLanguage = line.settings().language;
    return environment;
}

// Null both when the scene has no such object and when the object is not a ComponentHost, so
// callers need one test.
const ComponentHost* hostOf(const Scene& scene, std::string_view name, int index = kNoIndex) {
    return dynamic_cast<const ComponentHost*>(scene.find(name, index));
}

// One start of the control for one machine at one resolution class. What it finds goes into the
// LineContext it refers to, which gathers the results of all runs.
class Run {
public:
    Run(LineContext& context, std::int16_t resolutionClass, std::int16_t machine)
        : m_context(context), m_class(resolutionClass), m_machine(machine),
          m_tpp(context.line.settings().twipsPerPixel) {}

    // The class and machine are set in the line's variables before the control is built, so that
    // it starts with them. The pictures, footer and labels are checked after show(); the layout
    // file and links are taken only at the line's own class.
    void check() {
        auto& variables = m_context.line.variables();
        variables.set(kAufloesungVariable, Value(m_class));
        variables.set(names::kAktuelleMaschine, Value(m_machine));
        // Platform, module context, factory and scene are declared before the control, so they are
        // destroyed after it and its references stay valid to the end.
        CheckPlatform platform(m_context.line);
        ModuleContext component(platform, m_context.component.decimalPoint());
        LineComponentFactory factory(environmentOf(m_context.line));
        Scene scene(factory);
        // The tag has to be set before the step that loads: pictures loaded while the control is
        // built count as the archive key's, those loaded by show() as the background.
        platform.setPictureUse(kArchiveKey);
        auto control = std::make_unique<RotavistControl>(component, scene);
        platform.setPictureUse(kBackground);
        control->show();

        for (const auto& load : platform.pictureLoads())
            checkPicture(scene, load);
        checkFooter(scene);
        // Captions are measured at every class, on the machine the control shows.
        if (m_machine == m_context.machine)
            keepLabels(scene);
        if (m_class != lineClass())
            return;
        // The first run to read a text file settles the layout file; later runs leave it alone.
        if (m_context.layoutFile.empty() && !platform.textFiles().empty())
            m_context.layoutFile = platform.textFiles().front();
        // Every shift key in turn: the sources the operator can reach with them.
        for (int k = 1; k <= child::kShiftKeys; ++k)
            if (auto* key = scene.find("SchichtTaste", k)) {
                std::vector<Value> none;
                // A key that fails must not keep the remaining keys from being pressed.
                try {
                    key->callByName("Press", none);
                } catch (const Failure&) {
                }
            }
        // A machine without a topic has no sheets of its own; Kavrin.ini's fault says so.
        if (m_context.settings[m_machine].topic.empty())
            return;
        // Read after the presses, so it includes what they opened. A link that several machines
        // share is kept once, in the order first met.
        for (const auto& link : platform.links())
            if (std::find(m_context.links.begin(), m_context.links.end(), link) ==
                m_context.links.end())
                m_context.links.push_back(link);
    }

private:
    // The class the line runs at; one without a layout of its own counts as 1280.
    std::int16_t lineClass() const {
        // A line at 1024 gives 1024; one at 1152 is not in the list and gives 1280.
        const auto found = std::find(kResolutionClasses.begin(), kResolutionClasses.end(),
                                     m_context.resolutionClass);
        return found == kResolutionClasses.end() ? kResolutionClasses.back() : *found;
    }

    std::string at() const { return " at " + std::to_string(m_class); }

    void checkPicture(const Scene& scene, const CheckPlatform::PictureLoad& load) {
        const std::string file = m_context.relative(load.path);
        const bool background = load.use == kBackground;
        // A failed load has no size to compare, so its problem is reported and the check ends.
        if (!load.picture) {
            m_context.faults.error(
                file, load.use,
                "cannot be loaded (" + load.problem + ");" + at() +
                    " the control shows \"Picture '...' can not be loaded "
                    "!\" and " +
                    (background ? "has no background picture" : "key 8 shows no picture"));
            return;
        }
        const PixelSize size = pictureSize(*load.picture);
        if (background) {
            const auto& surface = scene.surface();
            const PixelSize control = pixels(surface.width(), surface.height(), m_tpp);
            // Any difference is reported, and a shortfall in either direction decides the wording:
            // 1024x700 on a control of 800x720 is too wide, but also too low, so it is said to
            // leave plain colour showing.
            if (size.width != control.width || size.height != control.height)
                m_context.faults.warning(
                    file, load.use,
                    "is " + size.text() + " pixels, the control" + at() + " is " + control.text() +
                        ": " +
                        (size.width < control.width || size.height < control.height
                             ? "part of it shows the plain background colour"
                             : "the picture is cut at the control's edges"));
            return;
        }
        // Only a picture larger than the key is reported; without a key 8 in the scene there is
        // nothing to compare.
        if (const auto* key = hostOf(scene, "SchichtTaste", 8)) {
            const PixelSize face = pixels(key->placement().width, key->placement().height, m_tpp);
            if (size.width > face.width || size.height > face.height)
                m_context.faults.warning(file, load.use,
                                         "is " + size.text() + " pixels, larger than key 8" + at() +
                                             " (" + face.text() +
                                             "): it is cut at the key's edges");
        }
    }

    // Needs the scene after show(). A scene without the footer, or with another component in its
    // place, is passed over without a fault.
    void checkFooter(const Scene& scene) {
        const auto* host = hostOf(scene, "Fußzeile");
        const auto footer =
            host ? std::dynamic_pointer_cast<FooterComponent>(host->component()) : nullptr;
        if (!footer)
            return;
        // The keys share the footer's width evenly; the division comes before the rounding, so the
        // rounding error is not multiplied.
        const PixelSize slot = pixels(host->placement().width / FooterComponent::kKeys,
                                      host->placement().height, m_tpp);
        LinePathResolver resolver(m_context.line.componentsDir());
        for (int k = 1; k <= FooterComponent::kKeys; ++k) {
            const FooterKey& key = footer->key(k);
            if (!key.picture || key.picture->empty())
                continue;
            const std::string where = "footer key " + std::to_string(k);
            // Stands in as the place when the name cannot be resolved, so the failed load below is
            // still reported.
            std::string file = "components";
            try {
                file = m_context.relative(resolver.ResolvePath(*key.picture));
            } catch (const Failure&) {
            }
            // The class is named only for a picture made for it; the message for a shared picture
            // reads the same at each class.
            if (!key.loaded) {
                m_context.faults.warning(
                    file, where,
                    "cannot be loaded (" + key.pictureProblem + ");" +
                        (madeForThisClass(*key.picture) ? at() : std::string()) +
                        (key.enabled ? " the key shows its number instead"
                                     : " the key lies blank"));
                continue;
            }
            const auto* picture = dynamic_cast<const PictureFile*>(key.loaded.get());
            // Sizes are judged only in the run a picture was drawn for: "F1_800.gif" in the run at
            // 800, "F1.gif" in none.
            if (picture == nullptr || !madeForThisClass(*key.picture))
                continue;
            const PixelSize size = pictureSize(*picture);
            if (size.width > slot.width || size.height > slot.height)
                m_context.faults.warning(file, where,
                                         "is " + size.text() + " pixels, larger than a footer key" +
                                             at() + " (" + slot.text() +
                                             "): the footer shrinks it");
        }
    }

    // A picture whose name ends in "_<class>.gif" was drawn for that class; others serve all.
    bool madeForThisClass(const std::string& name) const {
        const std::string suffix = "_" + std::to_string(m_class) + ".gif";
        // The length test comes first because the subtraction would wrap for a shorter name. At
        // 1024, "F1_1024.GIF" matches, while a bare "_1024.gif" does not.
        return name.size() > suffix.size() &&
               ascii::equalIgnoringCase(std::string_view(name).substr(name.size() - suffix.size()),
                                        suffix);
    }

    // Keeps the placement and font of each plain label and each hosted VWSIndexComponent, whose
    // placement comes from its host and whose font from the component. Other objects are left out.
    void keepLabels(const Scene& scene) {
        auto& labels = m_context.labels[m_class];
        for (const auto& entry : scene.objects()) {
            // The name includes the index, so members of a control array do not overwrite one
            // another.
            const std::string name = Scene::displayName(entry.name, entry.index);
            if (const auto* label = dynamic_cast<const SceneLabel*>(entry.object.get()))
                labels[name] = {label->placement(), label->font().attributes()};
            else if (const auto* host = dynamic_cast<const ComponentHost*>(entry.object.get()))
                if (const auto* title =
                        dynamic_cast<const VWSIndexComponent*>(host->component().get()))
                    labels[name] = {host->placement(), title->font()};
        }
    }

    LineContext& m_context;
    std::int16_t m_class;
    std::int16_t m_machine;
    float m_tpp;
};

} // namespace

// Runs each machine at all three classes, so two machines make six runs. Each run sets the line's
// class and machine variables anew and nothing here restores them, so code that follows must not
// count on their earlier values.
void checkControlRuns(LineContext& context) {
    for (const std::int16_t machine : context.machines)
        for (const std::int16_t resolutionClass : kResolutionClasses)
            Run(context, resolutionClass, machine).check();
}

} // namespace rotavist::platform
