// The data-acquisition object over a source other than the line's files: what it serves, when
// it announces and what it says come from the source alone.
#include "rotavist/platform/acquisition/sheet_data_acquisition.h"

#include "acquisition_test_support.h"
#include "rotavist/core/base/failure.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "support/counting_sink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rotavist::platform {
namespace {

using rotavist::testing::CountingSink;

// Sheets held in memory under their source part, as a broker's retained messages would be.
class HeldSheets : public SheetSource {
public:
    explicit HeldSheets(EventLoop& loop) : m_loop(loop) {}

    // Refuses a part with a slash before touching any member, so a failed call leaves the earlier
    // watch as it was. The callback is only stored here, not called.
    void watch(const std::string& sourcePart, int, std::chrono::milliseconds,
               std::function<void()> changed) override {
        if (sourcePart.find('/') != std::string::npos)
            throw Failure(err::kInvalidProcedureCall, "no topic " + sourcePart, "HeldSheets");
        m_part = sourcePart;
        m_changed = std::move(changed);
    }
    void unwatch() override { m_changed = nullptr; }
    // Parses only after a change and otherwise returns the sheet it already holds. The old sheet
    // is dropped first, so empty text makes this and later reads throw until new text arrives. The
    // returned reference is good until the next read after a change.
    const Sheet& read() override {
        if (m_stale) {
            m_stale = false;
            ++m_reads;
            m_sheet.reset();
            if (!text.empty())
                m_sheet = Sheet::parse(text, m_part);
        }
        if (!m_sheet)
            throw Failure(err::kFileNotFound, "nothing held for " + m_part, "HeldSheets");
        return *m_sheet;
    }
    // Grows with each pass over the held text, even one that finds it empty, and stays the same
    // while read() repeats its sheet.
    std::uint64_t readNumber() const override { return m_reads; }
    std::string where() const override { return "held " + m_part; }

    // A new sheet arrives: told on the loop, as a source must.
    void arrive(std::string sheet) {
        text = std::move(sheet);
        m_stale = true;
        // The callback is looked up when the task runs, not when it is posted, so an unwatch() in
        // between silences it. The task holds a bare this, so the source must live until the loop
        // has run it.
        m_loop.post([this] {
            if (m_changed)
                m_changed();
        });
    }

    std::string text;

private:
    EventLoop& m_loop;
    std::string m_part;
    std::function<void()> m_changed;
    // True from the start, so text set directly, without arrive(), is parsed by the first read.
    bool m_stale = true;
    std::uint64_t m_reads = 0;
    std::optional<Sheet> m_sheet;
};

class SourcedAcquisition : public ::testing::Test {
protected:
    SourcedAcquisition() {
        auto held = std::make_unique<HeldSheets>(loop);
        // The pointer is taken before the move; afterwards object owns the source, and source is
        // valid only as long as object is.
        source = held.get();
        object = std::make_unique<SheetDataAcquisition>(loop, std::move(held),
                                                        rotavist::testing::shared(sink));
    }

    HeadlessEventLoop loop;
    CountingSink sink;
    HeldSheets* source = nullptr;
    // Declared last so that it is destroyed first, while the loop and the sink still exist.
    std::unique_ptr<SheetDataAcquisition> object;
};

TEST_F(SourcedAcquisition, ServesTheSourcesSheetAndAnnouncesEachOfItsChanges) {
    source->text = "a,1\r\nb,2\r\n";
    object->Open("VRX1_1d!A1-B2", 0, 0);
    EXPECT_EQ(sink.events, 0); // never from inside Open
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 1);
    EXPECT_EQ(object->sheetFile(), "held VRX1_1d");

    Value cells;
    object->ReadRange(0, cells, -1, 1, 0);
    // Indexes are column and row from zero within the range, so (1, 1) of A1-B2 is B2.
    EXPECT_EQ(cells.at(1, 1).toText(), "2");

    source->arrive("a,1\r\nb,3\r\n");
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 2);
    object->ReadRange(0, cells, -1, 1, 0);
    EXPECT_EQ(cells.at(1, 1).toText(), "3");

    object->Close();
    source->arrive("a,1\r\nb,4\r\n");
    loop.runUntilIdle();
    EXPECT_EQ(sink.events, 2);
}

TEST_F(SourcedAcquisition, TheSourceSaysWhyItCannotServeOrRead) {
    // The slash makes watch() throw, and the failure comes out of Open. The object can still be
    // opened afterwards, as the next line does.
    EXPECT_THROW(object->Open("line/VRX1_1d!A1-B2", 0, 0), Failure);
    object->Open("VRX1_1d!A1-B2", 0, 0);
    loop.runUntilIdle();
    // Filled beforehand to show that a failed ReadRange leaves the caller's value alone.
    Value cells = Value("kept");
    try {
        object->ReadRange(0, cells, -1, 1, 0);
        FAIL() << "an empty source read";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), err::kFileNotFound);
        EXPECT_EQ(failure.description(), "nothing held for VRX1_1d");
    }
    EXPECT_EQ(cells.toText(), "kept");
}

} // namespace
} // namespace rotavist::platform
