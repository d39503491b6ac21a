// The display control: one instance shows the production figures of one machine for the
// shift the operator selects. The host creates, shows, resizes and destroys it; everything
// else happens in its handlers of the child objects' events.
#pragma once

#include "rotavist/core/control/child_inventory.h"
#include "rotavist/core/control/child_slots.h"
#include "rotavist/core/control/control_state.h"
#include "rotavist/core/control/data_source_sink.h"
#include "rotavist/core/control/shown_record.h"
#include "rotavist/core/outside/control_site.h"
#include "rotavist/core/outside/event_sink.h"
#include "rotavist/core/services/module_context.h"
#include "rotavist/core/services/position_object.h"
#include "rotavist/core/services/procedure.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rotavist {

class RotavistControl : public EventSink {
public:
    // Creates the child objects and runs the start-up. Every failure is reported through the
    // module's error reporter; nothing is thrown.
    RotavistControl(ModuleContext& context, ControlSite& site);
    // Runs the tear-down: closes and releases both data sources, closes the error reports.
    ~RotavistControl() override;
    RotavistControl(const RotavistControl&) = delete;
    RotavistControl& operator=(const RotavistControl&) = delete;

    // The host shows the control: layout file, language texts, background, shift view.
    void show();
    // The host resized the control: it takes back the size of its resolution class.
    void resize();

    // Events of the child objects: "SchichtTaste"/"Click" (args[0] the key index),
    // "VRXShiftSelect"/"Ergebnis" (args[0] the answer), "Header"/"SpracheGeandert". Others
    // are not handled. Never throws.
    void raiseEvent(std::string_view object, int index, std::string_view event,
                    std::vector<Value>& args) override;

    const ControlState& state() const { return m_state; }

private:
    // The event of raiseEvent, handed to its handler.
    void dispatch(std::string_view object, int index, std::string_view event,
                  std::vector<Value>& args);

    // Start-up and tear-down.
    void createChildren(Procedure& p);
    void UserControl_Initialize();
    void UserControl_Terminate();

    // Layout.
    void layOut(Procedure& p);
    // Places one child through PosObjekt with the control's design parameters.
    void place(child::ChildName name, int index, ObjectGeometry geometry, FontScaling font);
    void placeShiftKeys(Procedure& p);
    void placeRows(Procedure& p);
    void colourSurfaceAndKeys(Procedure& p);
    void colourTexts(Procedure& p);
    void showArchiveKey(Procedure& p);
    void UserControl_Resize();

    // Data.
    void DatenVrx_OnNewData();
    void HoleDaten();
    void FehlerAnzeigen(bool Alles);
    void WerteAnzeigen();
    // before: the last clean pass, whose captions, times and bars of the same cells need no
    // read.
    void showRow(Procedure& p, int i, const Value& total, const ShownRecord& before);
    void showBar(Procedure& p, int i, const Value& total);
    // The visibility writes of the last clean pass again, for the record it showed.
    void showVisibilityAgain(Procedure& p);
    void SchichtVrx_OnNewData();

    // Selection and shift change.
    void SchichtAuswahlAnzeigen();
    void showShiftKey(Procedure& p, int k);
    void showFooterKey(Procedure& p, const footer::KeyRole& key);
    void showExitKey(Procedure& p, int k);
    void SchichtTaste_Click(std::int16_t Index);
    void offerShiftSelection(Procedure& p);
    void VRXShiftSelect_Ergebnis(const std::string& Ergebnis);
    void NeueSchicht();
    std::string sourcePart(Procedure& p);

    // Language and showing.
    // The text of a text key in the current language, from VWLanguage.
    std::string lookUpText(const std::string& textKey);
    void Header_SpracheGeandert();
    // The heading above the rows and the text beside the summary, in the current language.
    void showLanguageTexts(Procedure& p);
    void UserControl_Show();

    // Whether shift key k opens the archive: the archive key, on a line that keeps an archive.
    bool opensArchive(int k) const {
        return k == child::kArchiveKey && m_state.ArchivMaxAgeInDays != 0;
    }
    // The label takes the font name and character set of the title, the language index.
    void followTitleFont(Procedure& p, child::ChildName name, int index);

    // Child objects. Each throws Failure 438 naming the object when it was not created.
    AutomationObject& child(child::ChildName name, int index = kNoIndex) const {
        return m_children.find(name, index).object();
    }
    std::shared_ptr<AutomationObject> childRef(child::ChildName name, int index = kNoIndex) const {
        return m_children.find(name, index).shared();
    }
    // The child with its visibility, caption and width looked up once.
    const ChildHandle& handle(child::ChildName name, int index = kNoIndex) const {
        return m_children.find(name, index);
    }

    // The control's own data sources: which object, and the sink its events go to.
    struct DataSource {
        std::shared_ptr<DataAcquisitionObject> ControlState::*object;
        std::shared_ptr<DataSourceSink> sink;
    };
    void releaseSource(DataSource& source);
    void createSource(DataSource& source, void (RotavistControl::*handler)());

    ModuleContext& m_context;
    ControlSite& m_site;
    ChildSlots m_children;
    DataSource m_schichtSource{&ControlState::SchichtVrx, nullptr};
    DataSource m_datenSource{&ControlState::DatenVrx, nullptr};
    ControlState m_state;
    ShownRecord m_shown;
};

} // namespace rotavist
