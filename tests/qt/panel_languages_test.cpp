// Inside a panel in one language, every text the host and its stand-ins draw (the shift
// selection's words, reasons and status, the report key's message, the status band) comes
// from that language's table: none holds a text of another language's table.
#include "rotavist_widget_fixture.h"

#include "rotavist/platform/components/shift_select_component.h"
#include "rotavist/platform/line/operator_action.h"
#include "rotavist/platform/line/status_band.h"
#include "rotavist/qt/report_key.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace rotavist::qt::testing {
namespace {

class PanelLanguages : public RotavistWidgetFixture {
protected:
    // What the host draws in the language, with an unreadable archived sheet, a file whose name
    // is no shift's, a missing current sheet and the report key pressed while choosing.
    std::vector<std::string> drawnTexts(const std::string& language) {
        line.write("drives/d/Archiv/VRX/dM1_261222_01.csv", "no sheet at all\n");
        line.write("drives/d/Archiv/VRX/dM1_stray.csv", "x\n");
        std::filesystem::remove(line.sheet("VRX1_1d"));
        host.emplace(platform::LineOptions{line.path(), {}}, loop);
        RotavistWidget::Options options;
        options.twipsPerPixel = 15;
        options.modalMessages = false;
        widget = std::make_unique<RotavistWidget>(*host, options);
        widget->show();
        settle();
        new ReportKey(*widget, 5);
        host->perform(platform::parseOperatorAction("language:" + language));
        settle();
        std::vector<std::string> texts;
        texts.push_back(platform::StatusBand(*host).text(platform::StatusBand::Clock::now()));
        widget->pressKey(Qt::Key_8);
        settle();
        const auto& picker = dynamic_cast<const platform::ShiftSelectComponent&>(
            *dynamic_cast<platform::ComponentHost&>(*host->scene().find("VRXShiftSelect"))
                 .component());
        for (const char* word : {"Title", "Cancel", "OK"})
            texts.push_back(picker.word(word));
        texts.push_back(picker.status());
        for (const auto& entry : picker.entries())
            if (!entry.readable)
                texts.push_back(entry.reason);
        widget->pressKey(Qt::Key_F5);
        settle();
        if (!host->messages().empty())
            texts.push_back(host->messages().back());
        return texts;
    }
};

TEST_F(PanelLanguages, NoTextOfAnotherLanguagesTable) {
    const auto tables =
        host.emplace(platform::LineOptions{line.path(), {}}, loop).languages().languages();
    host.reset();
    ASSERT_GE(tables.size(), 2u);
    for (const auto& language : tables) {
        SCOPED_TRACE(language.code);
        std::set<std::string> own;
        for (const auto& [key, text] : language.texts)
            own.insert(text);
        // The words of every other table, its placeholders taken out.
        std::set<std::string> foreign;
        for (const auto& other : tables)
            if (other.code != language.code)
                for (const auto& [key, text] : other.texts) {
                    static const std::regex placeholder("%[1-9]");
                    std::sregex_token_iterator part(text.begin(), text.end(), placeholder, -1), end;
                    for (; part != end; ++part) {
                        std::string piece = *part;
                        const bool word = std::any_of(piece.begin(), piece.end(), [](char c) {
                            return std::isalpha(static_cast<unsigned char>(c)) ||
                                   static_cast<unsigned char>(c) >= 0x80;
                        });
                        const bool shared =
                            std::any_of(own.begin(), own.end(), [&](const std::string& mine) {
                                return mine.find(piece) != std::string::npos;
                            });
                        if (word && piece.size() >= 4 && !shared)
                            foreign.insert(piece);
                    }
                }
        const auto texts = drawnTexts(language.code);
        widget.reset();
        host.reset();
        ASSERT_GE(texts.size(), 6u);
        for (const auto& text : texts) {
            EXPECT_FALSE(text.empty()) << "each is drawn";
            for (const auto& piece : foreign)
                EXPECT_EQ(text.find(piece), std::string::npos)
                    << "'" << text << "' holds '" << piece << "' of another table";
        }
    }
}

} // namespace
} // namespace rotavist::qt::testing
