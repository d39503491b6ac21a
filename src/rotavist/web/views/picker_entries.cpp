/*
 * Presses the archive key on the scene's host, finds the shift selection in that scene and turns
 * its entries into JSON. A failed key press or a missing selection ends the whole request with
 * std::invalid_argument, while a sheet whose times cannot be read only leaves that entry's date
 * and times null.
 */
#include "rotavist/web/views/picker_entries.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/core/control/child_inventory.h"
#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/web/views/web_texts.h"

#include <cstdio>
#include <stdexcept>

namespace rotavist::web {
namespace {

// Null when the scene has no such object, when it is no component host, or when it hosts another
// kind of component; the caller has to test for it.
const platform::ShiftSelectComponent* selection(const platform::Scene& scene) {
    const auto* host =
        dynamic_cast<const platform::ComponentHost*>(scene.find(child::kVRXShiftSelect.text));
    return host ? dynamic_cast<const platform::ShiftSelectComponent*>(host->component().get())
                : nullptr;
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The entry's date and times from its sheet; none where it cannot be read.
void addTimes(platform::LineHost& host, const platform::ShiftEntry& entry, nlohmann::json& json) {
    // Set before the early returns, so both members exist in the JSON whatever happens next.
    json["date"] = nullptr;
    json["times"] = nullptr;
    if (!entry.readable || entry.sheet.empty())
        return;
    try {
        const auto times = host.platform().sheetSources().shiftTimes(entry.sheet);
        // Day and month are padded to two digits: day 5, month 3 of 2024 becomes "05.03.2024".
        json["date"] =
            twoDigits(times.day) + "." + twoDigits(times.month) + "." + std::to_string(times.year);
        json["times"] = times.start + "–" + times.end;
    } catch (const Failure&) {
        // the list says what it could read; the times stay unknown
    }
}

} // namespace

nlohmann::json pickerEntries(WebScene& pickerScene) {
    auto& host = pickerScene.host();
    // Pressed again, the archive key lists the selection again.
    try {
        // The press comes before the lookup of the selection, so the entries read below are those
        // listed after it.
        host.pressShiftKey(child::kArchiveKey);
    } catch (const Failure& failure) {
        throw std::invalid_argument(failure.description());
    }
    const auto* select = selection(host.scene());
    if (select == nullptr)
        throw std::invalid_argument("the control has no shift selection");
    auto entries = nlohmann::json::array();
    for (const auto& entry : select->entries()) {
        nlohmann::json json = {{"label", entry.text}, {"key", nullptr}, {"archive", nullptr}};
        // One digit from 1 to 9 is a shift key and goes out as a number, "3" as 3. Anything else,
        // "0" and longer texts included, goes out unchanged as the archive, so one of the two
        // members stays null.
        if (entry.selection.size() == 1 && entry.selection[0] >= '1' && entry.selection[0] <= '9')
            json["key"] = entry.selection[0] - '0';
        else
            json["archive"] = entry.selection;
        addTimes(host, entry, json);
        json["unreadable"] =
            entry.readable ? nlohmann::json(nullptr) : nlohmann::json(entry.reason);
        entries.push_back(std::move(json));
    }
    return {{"title", select->word("Title")},
            {"status", select->status()},
            {"entries", std::move(entries)},
            {"texts", webTexts(host.languages(), pickerScene.key().language)},
            {"direction", directionName(pickerScene.rightToLeft())}};
}

} // namespace rotavist::web
