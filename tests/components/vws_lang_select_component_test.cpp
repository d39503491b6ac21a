/*
 * Tests a lookup object that returns the text of a key in the language service's current language.
 * Its single method can be reached by dispatch id, by name or as a property read with an argument,
 * and a missing key is thrown as a failure instead of being shown as text.
 */
#include "rotavist/platform/components/vws_lang_select_component.h"

#include "component_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;
using rotavist::testing::testLanguages;

class VWSLangSelectComponentTest : public ::testing::Test {
protected:
    Value lookUp(const char* key) {
        std::vector<Value> args{Value(key)};
        return select.call(VWSLangSelectComponent::kGetText, args);
    }

    // Declared first because select is built from it. Both share the service, so a switch made
    // here reaches the next lookup.
    std::shared_ptr<LanguageService> languages = testLanguages();
    VWSLangSelectComponent select{languages};
};

TEST_F(VWSLangSelectComponentTest, LooksUpInTheCurrentLanguage) {
    EXPECT_EQ(lookUp("VRX_Speed.11"), Value("Speed class"));
    // A key whose text is empty is found and returns that text, unlike a missing key.
    EXPECT_EQ(lookUp("Empty"), Value(""));
    languages->setCurrent("ar");
    EXPECT_EQ(lookUp("VRX_Speed.21"), Value("متوسط السرعة"));
    EXPECT_EQ(select.describe(), (nlohmann::json{{"type", "VWSLangSelect"}, {"language", "ar"}}));
}

TEST_F(VWSLangSelectComponentTest, MissingKeyFailsWithTheTablesFailure) {
    languages->setCurrent("fr");
    // English has this key, as the test above shows, but French does not fall back on it. The
    // failure names VWSLangSelect as its source, while the calling errors below leave the source
    // empty.
    expectFailure([&] { lookUp("VRX_Speed.11"); }, 5,
                  "Text key 'VRX_Speed.11' is missing in language 'fr' (Français)",
                  "VWSLangSelect");
}

TEST_F(VWSLangSelectComponentTest, OnlyIdThirtyFourWithOneKey) {
    std::vector<Value> none, two{Value("a"), Value("b")}, one{Value("VRX_Speed.0")};
    expectFailure([&] { select.call(VWSLangSelectComponent::kGetText, none); }, 450,
                  "Wrong number of arguments or invalid property assignment (GetText takes 1, "
                  "got 0)",
                  "");
    expectFailure([&] { select.call(VWSLangSelectComponent::kGetText, two); }, 450,
                  "Wrong number of arguments or invalid property assignment (GetText takes 1, "
                  "got 2)",
                  "");
    // The argument is a valid one, so it is the id alone that is refused.
    expectFailure([&] { select.call(35, one); }, 438,
                  "Object doesn't support this property or method (dispatch id 35)", "");
    EXPECT_EQ(select.callByName("gettext", one), Value("Speed distribution"));
    EXPECT_EQ(select.get(VWSLangSelectComponent::kGetText, one), Value("Speed distribution"));
}

} // namespace
} // namespace rotavist::platform
