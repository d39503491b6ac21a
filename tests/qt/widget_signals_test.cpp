// What the widget tells its host: shift changes, error reports and message boxes as signals,
// and the journal lines the window commands make of them.
#include "rotavist/qt/journal_log.h"
#include "rotavist_widget_fixture.h"

#include <sstream>

namespace rotavist::qt::testing {
namespace {

// Collects what the widget signals in plain vectors, in order of arrival, so a test can compare
// them with what the host itself has recorded.
class WidgetSignals : public RotavistWidgetFixture {
protected:
    // The widget made and connected before it is shown, so the first shift change is heard.
    void startListening() {
        host.emplace(platform::LineOptions{line.path(), {}}, loop);
        RotavistWidget::Options options;
        options.twipsPerPixel = 15;
        // A modal box would wait for someone to close it and hold up the test; the text still
        // arrives through messageShown.
        options.modalMessages = false;
        widget = std::make_unique<RotavistWidget>(*host, options);
        QObject::connect(widget.get(), &RotavistWidget::shiftChanged,
                         [this](int shift, const QString& archive) {
                             shifts.emplace_back(shift, archive.toStdString());
                         });
        QObject::connect(widget.get(), &RotavistWidget::errorReported,
                         [this](double number, const QString& description, const QString& source,
                                const QString& procedure) {
                             // The braces fill the report in the order of its members: number,
                             // description, source, procedure.
                             reports.push_back({number, description.toStdString(),
                                                source.toStdString(), procedure.toStdString()});
                         });
        QObject::connect(widget.get(), &RotavistWidget::messageShown,
                         [this](const QString& text) { messages.push_back(text.toStdString()); });
        widget->show();
        settle();
    }
    // Settling after the action lets the event loop deliver what it set off before the next action
    // or check.
    void perform(const std::string& action) {
        host->perform(platform::parseOperatorAction(action));
        settle();
    }

    std::vector<std::pair<int, std::string>> shifts;
    std::vector<platform::ErrorReport> reports;
    std::vector<std::string> messages;
};

TEST_F(WidgetSignals, EachShiftChangeIsSignalledWithShiftAndArchiveText) {
    startListening();
    perform("press:3");
    perform("press:8");
    perform("pick:21122602");
    // The first entry comes from the start-up, not from a key. Pressing 8 signals an empty archive
    // text; the text follows in a signal of its own once an archived shift is picked, still under
    // shift 8.
    const std::vector<std::pair<int, std::string>> expected = {{1, ""}, {3, ""}, {8, "21122602"}};
    EXPECT_EQ(shifts, expected);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WidgetSignals, ReportsAndMessagesAreSignalledAsTheyAreMade) {
    // The missing variables and the missing picture each bring one message box, in that order, and
    // error reports besides.
    std::filesystem::remove(line.path() / "variables.json");
    std::filesystem::remove(line.path() / "components" / "Rotavist" / "Rotavist_F_1280.bmp");
    startListening(); // the start-up's reports arrive once the event loop runs
    // Without this an empty host and an empty vector would agree and the loop would check nothing.
    ASSERT_FALSE(host->reports().empty());
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(reports.size(), host->reports().size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].number, host->reports()[i].number);
        EXPECT_EQ(reports[i].description, host->reports()[i].description);
        EXPECT_EQ(reports[i].source, host->reports()[i].source);
        EXPECT_EQ(reports[i].procedure, host->reports()[i].procedure);
    }
    EXPECT_EQ(messages, std::vector<std::string>(host->messages().begin(), host->messages().end()));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Entry 'Topic' not found"), std::string::npos); // machine 0
    EXPECT_NE(messages[1].find("can not be loaded"), std::string::npos);
}

TEST_F(WidgetSignals, TheJournalLogWritesMessagesAndShiftChangesAtTheirPriorities) {
    std::filesystem::remove(line.path() / "components" / "Rotavist" / "Rotavist_F_1280.bmp");
    host.emplace(platform::LineOptions{line.path(), {}}, loop);
    RotavistWidget::Options options;
    options.modalMessages = false;
    widget = std::make_unique<RotavistWidget>(*host, options);
    std::ostringstream journal;
    // Attached before the widget is shown, so that the start-up's message and first shift change
    // reach the journal. The stream is declared ahead of the log and so outlives it.
    JournalLog log(*widget, journal);
    widget->show();
    settle();
    perform("press:8");
    perform("pick:21122602");
    const auto picture = line.path() / "components" / "Rotavist" / "Rotavist_F_1280.bmp";
    // The start-up gives the first two lines, the message at warning priority 4 and the shift at
    // informational priority 6. Pressing key 8 adds no line, although shiftChanged is emitted for
    // it with an empty archive text; the line comes with the pick. The whole text is compared, so
    // an extra line would fail too.
    EXPECT_EQ(journal.str(),
              "<4>message: Picture '" + picture.string() +
                  "' can not be loaded !\n<6>shift 0 \u00B7 22.12.2026 06:00\u201314:00, key 1\n"
                  "<6>shift 21.12.2026 14:00\u201322:00, archive 21122602\n");
}

} // namespace
} // namespace rotavist::qt::testing
