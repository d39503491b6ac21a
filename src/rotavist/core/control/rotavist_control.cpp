/*
 * Takes the host's calls and the child objects' events into the control's handlers, and manages
 * the children and the data sources. Each public entry runs inside guardHostEntry, so a failure is
 * reported instead of reaching the host. An event goes from raiseEvent to dispatch, which picks
 * the handler by object and event name, ignoring case, and converts its first argument. Data
 * sources take another path: their sink calls the handler given to createSource directly.
 */
#include "rotavist/core/control/rotavist_control.h"

#include "rotavist/core/base/ascii.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/services/host_entry.h"

namespace rotavist {

namespace {

constexpr auto sameName = ascii::equalIgnoringCase;

} // namespace

RotavistControl::RotavistControl(ModuleContext& context, ControlSite& site)
    : m_context(context), m_site(site) {
    guardHostEntry(m_context, "RotavistControl", [&] { UserControl_Initialize(); });
}

RotavistControl::~RotavistControl() {
    // The guard matters most here, since an exception leaving a destructor ends the program. The
    // members are still alive while the tear-down runs.
    guardHostEntry(m_context, "~RotavistControl", [&] { UserControl_Terminate(); });
}

void RotavistControl::show() {
    guardHostEntry(m_context, "show", [&] {
        // Forgotten before the handler runs, so that a pass started by it does not rely on
        // captions and bars remembered from earlier.
        m_shown.forget();
        UserControl_Show();
    });
}

void RotavistControl::resize() {
    guardHostEntry(m_context, "resize", [&] {
        m_shown.forget();
        UserControl_Resize();
    });
}

void RotavistControl::raiseEvent(std::string_view object, int index, std::string_view event,
                                 std::vector<Value>& args) {
    guardHostEntry(m_context, "raiseEvent", [&] {
        // Keys, answers and language changes may write the value objects.
        m_shown.forget();
        dispatch(object, index, event, args);
    });
}

void RotavistControl::dispatch(std::string_view object, int index, std::string_view event,
                               std::vector<Value>& args) {
    if (sameName(object, child::kSchichtTaste.text) && sameName(event, "Click")) {
        // The framework passes the element's index first, as for every object array.
        std::int16_t key = 0;
        Procedure p(m_context, "SchichtTaste_Click");
        bool known = false;
        p([&] {
            // Without arguments the index of the event itself counts. A number beyond 16 bits,
            // such as 40000, fails to convert, known stays false and the click is dropped.
            const std::int16_t converted = args.empty()
                                               ? Value(static_cast<std::int32_t>(index)).toInt16()
                                               : args.front().toInt16();
            key = converted;
            known = true;
        });
        if (known)
            SchichtTaste_Click(key);
    } else if (sameName(object, child::kVRXShiftSelect.text) && sameName(event, "Ergebnis")) {
        std::string answer;
        Procedure p(m_context, "VRXShiftSelect_Ergebnis");
        bool known = false;
        p([&] {
            // No argument gives an empty answer, which the handler takes as a cancelled selection.
            std::string converted =
                args.empty() ? std::string() : args.front().toText(m_context.decimalPoint());
            answer = std::move(converted);
            known = true;
        });
        if (known)
            VRXShiftSelect_Ergebnis(answer);
    } else if (sameName(object, child::kHeader.text) && sameName(event, "SpracheGeandert")) {
        Header_SpracheGeandert();
    }
}

void RotavistControl::createChildren(Procedure& p) {
    // One step per child, so a failure costs only that child. One that was not created gets no
    // slot, and a later access to it throws Failure 438.
    for (const ChildDesign& design : child::inventory())
        p([&] {
            auto created = m_site.createChild(design, *this);
            if (created)
                m_children.keep(design.name, design.index, std::move(created));
        });
}

void RotavistControl::releaseSource(DataSource& source) {
    // An object someone else still holds keeps the sink, which forwards nothing any more.
    if (source.sink)
        source.sink->detach();
    (m_state.*source.object).reset();
    source.sink.reset();
}

void RotavistControl::createSource(DataSource& source, void (RotavistControl::*handler)()) {
    // The sink holds a bare pointer to this control, so it has to be detached through
    // releaseSource before the control is gone.
    auto sink = std::make_shared<DataSourceSink>([this, handler] { (this->*handler)(); });
    // Created before the old source is released: if this throws, source still holds what it had.
    auto created = m_context.platform().createDataAcquisitionObject(sink);
    // The shift change released the previous object just before; releasing again costs
    // nothing.
    releaseSource(source);
    source.sink = std::move(sink);
    m_state.*source.object = std::move(created);
}

} // namespace rotavist
