/*
 * Checks that one factory turns dotted class names into working components wired to the services
 * of one line. Its callbacks are stubs that append to a shared log, so a test can create
 * components, drive them by name or dispatch id, and compare the log in order. Components from the
 * same factory follow one current language, while their events leave through the ComponentEvents
 * handed to create.
 */
#include "rotavist/platform/components/line_component_factory.h"

#include "rotavist/platform/components/footer_component.h"
#include "rotavist/platform/components/key_component.h"
#include "rotavist/platform/framework/picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

class LineComponentFactoryTest : public ::testing::Test {
protected:
    LineComponentFactoryTest()
        : factory(ComponentEnvironment{
              std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "languages",
              [this](const std::string& name) {
                  // The resolved name carries a prefix, so a later load entry in the log shows
                  // whether the path passed on was the resolved one.
                  calls.push_back("resolve " + name);
                  return "/line/components/" + name;
              },
              [this](const std::string& path) -> std::shared_ptr<AutomationObject> {
                  calls.push_back("load " + path);
                  return std::make_shared<PictureFile>(path, PictureFile::Format::Gif, 1, 1);
              },
              [this](const std::string& path) {
                  calls.push_back("map " + path);
                  return std::string("/nowhere");
              },
              [this](std::int16_t number) { calls.push_back("key " + std::to_string(number)); },
              "en",
              {}}) {}

    // Must stay above the factory: members are built in this order and destroyed in reverse, so
    // the log outlives the callbacks that write to it.
    std::vector<std::string> calls;
    LineComponentFactory factory;
};

TEST_F(LineComponentFactoryTest, CreatesTheComponentsByClassNameInAnyCase) {
    struct Row {
        const char* className;
        const char* typeName;
    };
    // The case of ASCII letters is ignored, while ß is the same in both spellings that have it.
    // The type name keeps one fixed spelling whatever was asked for.
    const Row rows[] = {
        {"TalvorKey.Key", "Key"},
        {"talvorkey.KEY", "Key"},
        {"TalvorFußzeile.Fußzeile", "Fußzeile"},
        {"TALVORFußZEILE.FUßZEILE", "Fußzeile"},
        {"TalvorHeader.Header", "Header"},
        {"TalvorVRXShiftSelect.VRXShiftSelect", "VRXShiftSelect"},
        {"VWSLanguageLib.VWSIndex", "VWSIndex"},
        {"vwslanguagelib.vwslangselect", "VWSLangSelect"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        const auto component = factory.create(row.className, ComponentEvents{});
        ASSERT_TRUE(component);
        EXPECT_EQ(component->typeName(), row.typeName);
        EXPECT_EQ(component->describe()["type"], row.typeName);
    }
}

TEST_F(LineComponentFactoryTest, UnknownClassCannotBeCreated) {
    // Near misses count as unknown: a library without its class, a trailing blank, an empty name,
    // and ss in place of ß.
    for (const char* className :
         {"Talvor.Nothing", "TalvorKey", "TalvorKey.Key ", "", "TalvorFussZeile.Fusszeile"}) {
        SCOPED_TRACE(className);
        try {
            factory.create(className, ComponentEvents{});
            // Reached only if create returns. It marks the test as failed without leaving the
            // loop, so the remaining names are still tried.
            ADD_FAILURE() << "created";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 429);
            EXPECT_EQ(failure.description(),
                      "ActiveX component can't create object (" + std::string(className) + ")");
            EXPECT_EQ(failure.source(), "");
        }
    }
}

TEST_F(LineComponentFactoryTest, ComponentsOfOneLineShareItsLanguage) {
    const auto header = factory.create("TalvorHeader.Header", ComponentEvents{});
    const auto index = factory.create("VWSLanguageLib.VWSIndex", ComponentEvents{});
    const auto select = factory.create("VWSLanguageLib.VWSLangSelect", ComponentEvents{});
    // The leading @ makes the rest a text key to look up.
    index->putByName("TextKey", Value("@VRX_Speed.0"));
    EXPECT_EQ(index->getByName("Caption"), Value("Speed distribution"));

    std::vector<Value> code{Value("de")};
    header->callByName("SelectLanguage", code);

    // The index was not written again, so its caption changed only because the header switched the
    // shared language.
    EXPECT_EQ(index->getByName("Caption"), Value("Geschwindigkeitsverteilung"));
    std::vector<Value> key{Value("VRX_Speed.21")};
    // Here the key goes in without the @ that TextKey uses.
    EXPECT_EQ(select->call(34, key), Value("Mittlere Geschwindigkeit (Stück/min)"));
    EXPECT_EQ(factory.languages().current().code, "de");
}

TEST_F(LineComponentFactoryTest, ComponentsUseTheLinesServices) {
    const auto footer = factory.create("TalvorFußzeile.Fußzeile", ComponentEvents{});
    const std::vector<Value> exitKey{Value(std::int16_t{11})};
    footer->put(FooterComponent::kKeyPicture, Value("Standard\\F_Exit_1024.gif"), exitKey);
    footer->put(FooterComponent::kKeyEnabled, Value::boolean(true), exitKey);
    // The key's index and the number it sends are different things: pressing key 11 logs 1111.
    footer->put(FooterComponent::kKeyNumber, Value(std::int16_t{1111}), exitKey);
    std::dynamic_pointer_cast<FooterComponent>(footer)->pressKey(11);

    const auto select = factory.create("TalvorVRXShiftSelect.VRXShiftSelect", ComponentEvents{});
    select->putByName("ArchiveDirectory", Value("d:\\Archiv\\VRX"));
    select->putByName("Active", Value::boolean(true));

    // The order matters as well as the content. The picture is resolved before it is loaded, and
    // the two writes to the shift selection map the archive folder once.
    EXPECT_EQ(calls, (std::vector<std::string>{"resolve Standard\\F_Exit_1024.gif",
                                               "load /line/components/Standard\\F_Exit_1024.gif",
                                               "key 1111", "map d:\\Archiv\\VRX"}));
}

TEST_F(LineComponentFactoryTest, KeyClickGoesThroughTheEventsGiven) {
    std::vector<std::string> events;
    // The handler keeps a reference to events, so that vector has to outlive the key. The event
    // name is copied into a string because a string_view does not own its characters.
    const auto key = factory.create(
        "TalvorKey.Key", ComponentEvents{[&](std::string_view event, std::vector<Value>&) {
            events.emplace_back(event);
        }});
    std::dynamic_pointer_cast<KeyComponent>(key)->press();
    EXPECT_EQ(events, std::vector<std::string>{"Click"});
}

} // namespace
} // namespace rotavist::platform
