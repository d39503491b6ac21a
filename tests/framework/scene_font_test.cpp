/*
 * Checks a font object whose members are reached by dispatch id or by name. A write goes through
 * conversion and checking, is counted, and is then told to the owner through a callback together
 * with whether it changed anything. Design attributes set the same values without a count or a
 * notice.
 */
#include "rotavist/platform/framework/scene_font.h"

#include "rotavist/core/base/failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rotavist::platform {
namespace {

TEST(SceneFont, DispatchIdsAndNamesReachTheSameMembers) {
    struct Row {
        const char* label;
        DispId id;
        const char* name;
        Value written;
        Value read;
    };
    // The written and read values differ where the font converts: size takes a 16-bit 26 and gives
    // the double 26.0, charset takes the double 161.0 and gives a 16-bit 161.
    const Row rows[] = {
        {"name", SceneFont::kName, "NAME", Value("Lucida Sans Unicode"),
         Value("Lucida Sans Unicode")},
        {"size", SceneFont::kSize, "size", Value(std::int16_t{26}), Value(26.0)},
        {"bold", SceneFont::kBold, "Bold", Value::boolean(true), Value::boolean(true)},
        {"charset", SceneFont::kCharset, "charSet", Value(161.0), Value(std::int16_t{161})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each direction gets its own font, so a value left by the write by id cannot make the
        // write by name pass.
        SceneFont byId;
        byId.put(row.id, row.written);
        EXPECT_EQ(byId.getByName(row.name), row.read);
        SceneFont byName;
        byName.putByName(row.name, row.written);
        EXPECT_EQ(byName.get(row.id), row.read);
        EXPECT_EQ(byName.writeCount(row.name), 1);
    }
}

TEST(SceneFont, TellsItsOwnerOfEveryWriteAndWhetherItChanged) {
    std::vector<std::pair<std::string, bool>> notices;
    SceneFont font([&notices](std::string_view member, bool changed) {
        // The name is copied into a string because the list keeps it after the callback has
        // returned.
        notices.emplace_back(std::string(member), changed);
    });
    font.putByName("name", Value("Arial"));
    font.put(SceneFont::kName, Value("Arial"));
    font.put(SceneFont::kSize, Value(12.0));
    // The refused size sends no notice and leaves 12 in place, so four writes give three notices.
    // The second "Arial" is still told, with false.
    EXPECT_THROW(font.putByName("Size", Value(-3.0)), Failure);
    EXPECT_EQ(notices, (std::vector<std::pair<std::string, bool>>{
                           {"Name", true}, {"Name", false}, {"Size", true}}));
    EXPECT_EQ(font.attributes().size, 12.0);
}

TEST(SceneFont, DesignAttributesAreNoWrites) {
    int notices = 0;
    // The attributes given at construction are the starting design, and setDesign later replaces
    // all four at once; neither may call this callback.
    SceneFont font([&notices](std::string_view, bool) { ++notices; },
                   {"Lucida Sans Unicode", 15.75, true, 0});
    EXPECT_EQ(font.getByName("Size"), Value(15.75));
    font.setDesign({"Tahoma", 8, false, 178});
    EXPECT_EQ(font.get(SceneFont::kCharset), Value(std::int16_t{178}));
    EXPECT_EQ(font.writeCount("Name"), 0);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(font.describe(),
              nlohmann::json({{"name", "Tahoma"}, {"size", 8}, {"bold", false}, {"charset", 178}}));
}

TEST(SceneFont, UnknownMembersFailWith438) {
    SceneFont font;
    const std::pair<std::string, std::string> cases[] = {
        {"id", "Object doesn't support this property or method (dispatch id 4)"},
        {"name", "Object doesn't support this property or method (Italic)"},
    };
    for (const auto& [label, description] : cases) {
        SCOPED_TRACE(label);
        try {
            // The label picks the way of access. The failure repeats what the caller used, the
            // number 4 for an id or the word Italic for a name.
            if (label == "id")
                font.get(4);
            else
                font.putByName("Italic", Value::boolean(true));
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 438);
            EXPECT_EQ(failure.description(), description);
        }
    }
}

} // namespace
} // namespace rotavist::platform
