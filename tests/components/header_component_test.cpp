/*
 * Follows a language choice from a HeaderComponent through the shared LanguageService to a
 * VWSIndexComponent and out again as a SpracheGeandert event. The fixture's handler records the
 * event together with the font the index component has at that moment, which lets a test assert
 * the order of the two effects. A choice can be made by direct call, by method name or by writing
 * the Language property, and each route ends in the same event.
 */
#include "rotavist/platform/components/header_component.h"

#include "rotavist/platform/components/vws_index_component.h"

#include "component_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;
using rotavist::testing::testLanguages;

class HeaderComponentTest : public ::testing::Test {
protected:
    struct Raised {
        std::string event;
        std::vector<Value> args;
        std::string indexFont; // Überschrift's font when the event arrived
        std::int16_t indexCharset;
    };

    // The order matters: both components are built from languages, and the header's event handler
    // uses ueberschrift and raised, so these come before header.
    std::shared_ptr<LanguageService> languages = testLanguages();
    VWSIndexComponent ueberschrift{languages, ComponentEvents{}};
    std::vector<Raised> raised;
    HeaderComponent header{
        languages, ComponentEvents{[this](std::string_view event, std::vector<Value>& args) {
            // The font is read inside the handler. Read after the call, it would be the new one
            // whatever the order had been.
            raised.push_back(
                {std::string(event), args, ueberschrift.font().name, ueberschrift.font().charset});
        }}};
};

TEST_F(HeaderComponentTest, OffersTheLinesLanguages) {
    // In nlohmann's initializer lists, pairs that start with a string become an object and other
    // lists become an array, so the depth of the braces decides the shape compared here.
    EXPECT_EQ(header.describe(), (nlohmann::json{{"type", "Header"},
                                                 {"languages",
                                                  {{{"code", "ar"}, {"name", "العربية"}},
                                                   {{"code", "en"}, {"name", "English"}},
                                                   {{"code", "fr"}, {"name", "Français"}}}},
                                                 {"current", "en"}}));
}

// The control's handler reads the new font from Überschrift, so it must have changed first.
TEST_F(HeaderComponentTest, SpracheGeandertArrivesAfterTheFontChanged) {
    header.selectLanguage("ar");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].event, "SpracheGeandert");
    EXPECT_EQ(raised[0].args, std::vector<Value>{Value("ar")});
    EXPECT_EQ(raised[0].indexFont, "Arial");
    EXPECT_EQ(raised[0].indexCharset, 178);
    EXPECT_EQ(header.describe()["current"], "ar");
    EXPECT_EQ(header.getByName("Language"), Value("ar"));
}

TEST_F(HeaderComponentTest, EveryWayOfChoosingRaisesTheEvent) {
    // Asked for as "FR", the language arrives in the event as "fr", the code of its table and not
    // the caller's spelling.
    std::vector<Value> args{Value("FR")};
    header.callByName("selectlanguage", args);
    header.putByName("Language", Value("en"));
    header.selectLanguage("en"); // the same language again still tells the control
    ASSERT_EQ(raised.size(), 3u);
    EXPECT_EQ(raised[0].args, std::vector<Value>{Value("fr")});
    EXPECT_EQ(raised[1].args, std::vector<Value>{Value("en")});
    EXPECT_EQ(raised[2].event, "SpracheGeandert");
    // One of the three choices was a property write, yet the count is 3: each choice counts as a
    // write to Language.
    EXPECT_EQ(header.writeCount("Language"), 3);
}

TEST_F(HeaderComponentTest, UnknownLanguageChangesNothing) {
    expectFailure([&] { header.selectLanguage("xx"); }, 5,
                  "Unknown language 'xx'; the line has ar, en, fr", "TalvorHeader");
    std::vector<Value> none;
    expectFailure([&] { header.callByName("SelectLanguage", none); }, 450,
                  "Wrong number of arguments or invalid property assignment (SelectLanguage "
                  "takes 1, got 0)",
                  "");
    expectFailure([&] { header.get(1); }, 438,
                  "Object doesn't support this property or method (dispatch id 1)", "");
    // None of the three refused calls raised an event or touched the service, and the index
    // component keeps the font of the English table.
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(languages->current().code, "en");
    EXPECT_EQ(ueberschrift.font().name, "Lucida Sans Unicode");
}

} // namespace
} // namespace rotavist::platform
