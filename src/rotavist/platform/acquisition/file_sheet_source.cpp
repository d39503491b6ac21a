/*
 * Watches one sheet file through the event loop and serves its content from a sheet object taken
 * out of a pool that can be shared between sources. A file event reports a replaced or removed
 * file at once, but starts a settle timer for one written in place; both ways end in changedTo.
 * read and readNumber use the sheet that watch obtains and unwatch drops, so they may be called
 * only between the two.
 */
#include "rotavist/platform/acquisition/file_sheet_source.h"

#include "rotavist/platform/acquisition/link_text.h"

#include <utility>

namespace rotavist::platform {

FileSheetSource::FileSheetSource(EventLoop& loop, SheetLocations locations,
                                 std::chrono::milliseconds settle,
                                 std::shared_ptr<SharedSheets> sheets)
    : m_loop(loop), m_locations(std::move(locations)), m_settle(settle),
      m_sheets(sheets ? std::move(sheets) : std::make_shared<SharedSheets>()) {}

FileSheetSource::~FileSheetSource() {
    // The loop's callbacks capture this object, so the watch and the timer must end with it.
    unwatch();
}

void FileSheetSource::watch(const std::string& sourcePart, int lastRow,
                            std::chrono::milliseconds pollInterval, std::function<void()> changed) {
    // Resolved before the old watch is dropped, so a name that throws here leaves that watch
    // running.
    std::filesystem::path file = matchFileName(sheetPath(m_locations, sourcePart));
    unwatch();
    // Callbacks hold this token weakly; after unwatch or a new watch, a late call from the old one
    // finds it expired and does nothing.
    m_watchToken = std::make_shared<int>(0);
    m_watch = m_loop.watchFile(
        file.string(),
        [this, token = std::weak_ptr<int>(m_watchToken)] {
            if (!token.expired()) {
                onFileChange();
            }
        },
        pollInterval);
    m_sheet = m_sheets->use(file);
    m_sheet->want(lastRow);
    m_file = std::move(file);
    m_changed = std::move(changed);
    m_known = fileStateOf(m_file.string());
}

void FileSheetSource::unwatch() {
    stopSettling();
    if (m_watch != 0) {
        m_loop.unwatch(m_watch);
        m_watch = 0;
    }
    m_watchToken.reset();
    m_changed = nullptr;
    m_sheet.reset();
}

const Sheet& FileSheetSource::read() {
    return m_sheet->read();
}

void FileSheetSource::acceptName(const std::string& sourcePart) const {
    checkPlainFileName(sourcePart, "Source part " + quotedText(sourcePart));
}

std::uint64_t FileSheetSource::readNumber() const {
    return m_sheet->readNumber();
}

void FileSheetSource::onFileChange() {
    const FileState state = fileStateOf(m_file.string());
    // The same device and inode mean the known file was rewritten; a file renamed onto the path
    // normally brings another inode.
    const bool inPlace = state.exists && m_known.exists && state.device == m_known.device &&
                         state.inode == m_known.inode;
    if (!inPlace || m_settle.count() <= 0) {
        // A rename or a removal is whole at once; a sheet that vanished is a change too, since
        // what was shown from it is gone.
        changedTo(state);
        return;
    }
    // While a timer runs, even a return to the known state must restart the wait, because
    // m_settling may hold a different state.
    if (state == m_known && m_settleTimer == 0) {
        return; // nothing that can be read has changed
    }
    // Written in place: read once it has stayed as it is for the settle time.
    stopSettling();
    m_settling = state;
    m_settleTimer = m_loop.startTimer(m_settle, [this, token = std::weak_ptr<int>(m_watchToken)] {
        if (!token.expired()) {
            onSettleTick();
        }
    });
}

void FileSheetSource::onSettleTick() {
    const FileState state = fileStateOf(m_file.string());
    if (state == m_settling) {
        changedTo(state);
        return;
    }
    m_settling = state; // still being written: wait another settle time
    // Replaced or removed while settling: there is no write left to wait for, so it is reported
    // now.
    if (!(state.exists && state.inode == m_known.inode && state.device == m_known.device)) {
        changedTo(state);
    }
}

void FileSheetSource::stopSettling() {
    if (m_settleTimer != 0) {
        m_loop.stopTimer(m_settleTimer);
        m_settleTimer = 0;
    }
}

void FileSheetSource::changedTo(const FileState& state) {
    stopSettling();
    // The new state is stored and the sheet marked as changed before the callback runs, so a read
    // from inside the callback does not meet the old state.
    m_known = state;
    m_sheet->changed();
    if (m_changed) {
        m_changed();
    }
}

} // namespace rotavist::platform
