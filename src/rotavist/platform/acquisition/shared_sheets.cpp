/*
 * Keeps one read result per sheet, be it a sheet or a failure, and hands the same SharedSheet to
 * those who ask for the same path while one of them still holds it.
 */
#include "rotavist/platform/acquisition/shared_sheets.h"

namespace rotavist::platform {

const Sheet& SharedSheet::read() {
    // A reader that opened since the last read may want rows it did not go to.
    const bool tooShort = m_wanted > m_readUpTo && !(m_sheet && m_sheet->whole());
    if (m_stale || tooShort) {
        // Cleared before loading, so a failed load is not tried again on the next call; its kept
        // failure is thrown instead.
        m_stale = false;
        m_sheet.reset();
        m_failure.reset();
        ++m_reads;
        m_readUpTo = m_wanted;
        try {
            m_sheet = Sheet::load(m_file, m_wanted);
        } catch (const Failure& failure) {
            m_failure = failure;
        }
    }
    if (m_failure) {
        throw *m_failure;
    }
    return *m_sheet;
}

std::shared_ptr<SharedSheet> SharedSheets::use(const std::filesystem::path& file) {
    std::erase_if(m_sheets, [](const auto& entry) { return entry.second.expired(); });
    // Keyed by the path's text.
    std::weak_ptr<SharedSheet>& slot = m_sheets[file.string()];
    if (auto held = slot.lock()) {
        return held;
    }
    auto created = std::make_shared<SharedSheet>(file);
    slot = created;
    return created;
}

} // namespace rotavist::platform
