/*
 * Has Qt look for overflowing captions among the check's placed texts and appends them to its
 * existing faults.
 */
#include "window_entries.h"

#include "rotavist/qt/caption_widths.h"

namespace rotavist::app::window {

void checkCaptions(platform::LineCheck& check) {
    for (auto& fault : qt::captionOverflows(check.placedTexts, check.fontSubstitutes, check.notes))
        check.faults.push_back(std::move(fault));
}

} // namespace rotavist::app::window
