/*
 * Tests how Scene turns ChildDesign records into live objects, finds them again, passes on their
 * events and changes, and describes them as JSON. createChild picks the object by the design's
 * kind, and a component comes from the factory and sits inside a ComponentHost. Geometry and
 * settings go in as initial state, without counts or notices, and a failure leaves no object
 * behind. A Click runs from TestComponent::press through the scene to the RecordingSink, and the
 * sink's answer runs back the same way.
 */
#include "rotavist/platform/framework/scene.h"

#include "rotavist/core/base/failure.h"
#include "rotavist/platform/framework/component_host.h"
#include "rotavist/platform/framework/scene_label.h"
#include "rotavist/platform/framework/scene_shape.h"
#include "test_component.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using test::TestComponent;
using test::TestFactory;

// Holds its own strings because the sink is handed string views, whose text need not outlive the
// call.
struct RaisedEvent {
    std::string object;
    int index;
    std::string event;
    std::vector<Value> args;
};

// Records every event; a handler may write back into the by-reference arguments.
struct RecordingSink : EventSink {
    void raiseEvent(std::string_view object, int index, std::string_view event,
                    std::vector<Value>& args) override {
        // The arguments are copied before the answer is written, so the record shows what the
        // handler received and not what it left.
        raised.push_back({std::string(object), index, std::string(event), args});
        // The answer goes into the last argument, so a leading array index stays as it was: {3,
        // "pressed"} becomes {3, "answered"}. Calling back() on an empty vector would be
        // undefined, hence the check.
        if (!args.empty())
            args.back() = Value("answered");
    }
    std::vector<RaisedEvent> raised;
};

// Builds a label design that tests may alter before creating it, for instance by switching its
// kind to Shape. It leaves placed at its default, with which the geometry given here is applied.
ChildDesign label(std::string name, int index, float left, float top, float width, float height,
                  std::vector<std::pair<std::string, Value>> settings = {}) {
    ChildDesign child;
    child.name = std::move(name);
    child.index = index;
    child.kind = ChildKind::Label;
    child.left = left;
    child.top = top;
    child.width = width;
    child.height = height;
    child.settings = std::move(settings);
    return child;
}

// Builds the design of one key in a row that runs leftwards from index 1. Tests that want a single
// object call key(1) and then replace the name and index.
ChildDesign key(int index) {
    ChildDesign child;
    child.name = "SchichtTaste";
    child.index = index;
    child.kind = ChildKind::Component;
    child.className = "Test.Key";
    // Index 1 lies at 9735, index 2 at 9075 and index 3 at 8415. With a width of 645 and a step of
    // 660, a gap of 15 stays between neighbours.
    child.left = 9735.0f - 660.0f * static_cast<float>(index - 1);
    child.top = 2445;
    child.width = 645;
    child.height = 660;
    return child;
}

// The factory comes before the scene because members are built in order of declaration and the
// scene is made from it. Each TEST_F gets a fresh fixture, so created and raised start empty.
struct SceneFixture : ::testing::Test {
    TestFactory factory;
    Scene scene{factory};
    RecordingSink sink;

    // Tries to create the child and compares the failure's number, description and source exactly.
    // As the source defaults to empty, a test whose failure carries one has to say so.
    void expectFailure(const ChildDesign& child, std::int32_t number,
                       const std::string& description, const std::string& source = "") {
        try {
            scene.createChild(child, sink);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), number);
            EXPECT_EQ(failure.description(), description);
            EXPECT_EQ(failure.source(), source);
        }
    }
};

TEST_F(SceneFixture, CreatesALabelWithItsDesignGeometryAndSettingsAsInitialState) {
    // FontName and FontBold are flat names while Font.Size is a dotted path, yet all three must
    // end up in the label's one font, as the description below shows.
    const auto object = scene.createChild(label("DurchZahl", kNoIndex, 6540, 9540, 1530, 405,
                                                {{"Caption", Value("0000")},
                                                 {"Alignment", Value(std::int16_t{2})},
                                                 {"Visible", Value::boolean(false)},
                                                 {"BackStyle", Value(std::int16_t{0})},
                                                 {"FontName", Value("Lucida Sans Unicode")},
                                                 {"Font.Size", Value(15.75)},
                                                 {"FontBold", Value::boolean(true)}}),
                                          sink);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->typeName(), "Label");
    auto* shown = dynamic_cast<SceneLabel*>(scene.find("DurchZahl"));
    ASSERT_NE(shown, nullptr);
    // The pointer returned by createChild and the one found by name are the same object, not a
    // copy.
    EXPECT_EQ(shown, object.get());
    EXPECT_EQ(shown->describe(), nlohmann::json({{"left", 6540},
                                                 {"top", 9540},
                                                 {"width", 1530},
                                                 {"height", 405},
                                                 {"visible", false},
                                                 {"caption", "0000"},
                                                 {"foreColor", 0},
                                                 {"fontName", "Lucida Sans Unicode"},
                                                 {"fontSize", 15.75},
                                                 {"fontBold", true},
                                                 {"fontCharset", 0},
                                                 {"alignment", 2}}));
    // The back style isn't part of describe(), so it needs a check of its own.
    EXPECT_EQ(shown->backStyle(), SceneLabel::kTransparent);
    // Design values leave the counts at 0, so a later count speaks for writes made after creation
    // alone.
    for (const char* member : {"Left", "Width", "Caption", "Visible", "FontSize", "FontName"})
        EXPECT_EQ(shown->writeCount(member), 0) << member;
}

TEST_F(SceneFixture, UnplacedObjectKeepsItsOwnGeometry) {
    ChildDesign child = label("Ueberall", kNoIndex, 100, 200, 300, 400);
    // With placed off, the 100 and 300 from the design are ignored and the label stays at 0.
    child.placed = false;
    scene.createChild(child, sink);
    const Placement& placement = dynamic_cast<SceneLabel&>(*scene.find("Ueberall")).placement();
    EXPECT_EQ(placement.left, 0.0f);
    EXPECT_EQ(placement.width, 0.0f);
}

TEST_F(SceneFixture, FailingSettingFailsTheCreationNamingObjectAndSetting) {
    // The caption is fine and the alignment of 7 is not, which fails the whole creation. The
    // description gains the path to the culprit: name, index in brackets, a dot and the setting.
    expectFailure(label("Zeit", 2, 6540, 5370, 1530, 405,
                        {{"Caption", Value("00:00:00")}, {"Alignment", Value(std::int16_t{7})}}),
                  380, "Zeit(2).Alignment: Invalid property value");
    // A bad size from the geometry fields is reported as if Width had been a setting.
    expectFailure(label("Zeit", 3, 6540, 5820, -1530, 405), 380,
                  "Zeit(3).Width: Invalid property value");
    // A component's own failure keeps its number 30001 and its source; just the description gets
    // the prefix. With no index, the name stands without brackets.
    ChildDesign footer = key(1);
    footer.name = "Fußzeile";
    footer.index = kNoIndex;
    footer.settings = {{"refuse", Value::boolean(false)}};
    expectFailure(footer, 30001, "Fußzeile.refuse: Refused by the key", "Test.Key");
    // None of the three failed creations may leave an entry, or the name would count as taken on
    // the next try.
    EXPECT_TRUE(scene.objects().empty());
    EXPECT_EQ(scene.find("Zeit", 2), nullptr);
    // The name stays free after a failed creation.
    EXPECT_NO_THROW(scene.createChild(label("Zeit", 2, 0, 0, 0, 0), sink));
}

TEST_F(SceneFixture, UnknownClassFailsWithTheFactorysFailureNamingTheObject) {
    ChildDesign child = key(1);
    child.name = "VWLanguage";
    child.index = kNoIndex;
    child.className = "VWSLanguageLib.VWSLangSelect";
    // No setting was being applied when the factory refused, so the prefix is the object's name
    // alone.
    expectFailure(child, 429, "VWLanguage: ActiveX component can't create object");
}

// A name belongs either to one single object or to an array whose elements differ by index.
// Über(1) therefore blocks a second Über(1) and a plain Über, but not Über(2).
TEST_F(SceneFixture, NamesAreUniquePerIndexWithoutRegardToCase) {
    scene.createChild(label("Über", 1, 285, 4395, 6045, 405), sink);
    scene.createChild(label("DurchBeschriftung", kNoIndex, 285, 9540, 6045, 405), sink);
    struct Row {
        const char* label;
        ChildDesign child;
        std::int32_t number;
        std::string description;
    };
    // Number 360 marks a name already taken and 5 a name or index that can't be used at all. 32768
    // is one more than an int16 holds, and events carry the index as an int16.
    const Row rows[] = {
        {"same element", label("Über", 1, 0, 0, 0, 0), 360, "Über(1): Object already loaded"},
        {"other case", label("DURCHbeschriftung", kNoIndex, 0, 0, 0, 0), 360,
         "DURCHbeschriftung: Object already loaded"},
        {"single object used as array", label("DurchBeschriftung", 1, 0, 0, 0, 0), 360,
         "DurchBeschriftung(1): Object already loaded"},
        {"array used as single object", label("Über", kNoIndex, 0, 0, 0, 0), 360,
         "Über: Object already loaded"},
        {"empty name", label("", kNoIndex, 0, 0, 0, 0), 5,
         "Invalid procedure call or argument (a child object needs a name)"},
        {"index too large", label("Zeit", 32768, 0, 0, 0, 0), 5,
         "Zeit(32768): Invalid procedure call or argument"},
        {"negative index", label("Zeit", -2, 0, 0, 0, 0), 5,
         "Zeit(-2): Invalid procedure call or argument"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        expectFailure(row.child, row.number, row.description);
    }
    scene.createChild(label("Über", 2, 0, 0, 0, 0), sink);
    // Two objects from the start plus Über(2) make three, so none of the refused rows slipped in.
    EXPECT_EQ(scene.objects().size(), 3u);
}

TEST_F(SceneFixture, FindsByNameAndIndex) {
    scene.createChild(label("DrehBeschriftung", 1, 285, 4920, 6045, 405), sink);
    scene.createChild(label("DrehBeschriftung", 2, 285, 5370, 6045, 405), sink);
    EXPECT_EQ(scene.find("drehbeschriftung", 2), scene.objects()[1].object.get());
    // Without an index, find looks for a single object and doesn't settle for an element of an
    // array. A miss gives a null pointer, not a failure.
    EXPECT_EQ(scene.find("DrehBeschriftung"), nullptr);
    EXPECT_EQ(scene.find("DrehBeschriftung", 3), nullptr);
    EXPECT_EQ(scene.find("Zeit", 1), nullptr);
}

TEST_F(SceneFixture, ObjectsInCreationOrderWithTheirKinds) {
    ChildDesign bar = label("DrehBalken", 1, 8230, 4905, 10740, 435,
                            {{"BorderColor", Value(std::int32_t{0xFFFF00})},
                             {"FillColor", Value(std::int32_t{0xFFFF00})},
                             {"FillStyle", Value(std::int16_t{0})}});
    // label() supplied the geometry and settings; the kind has to be switched before createChild
    // reads it.
    bar.kind = ChildKind::Shape;
    scene.createChild(bar, sink);
    scene.createChild(key(1), sink);
    scene.createChild(label("DurchZahl", kNoIndex, 6540, 9540, 1530, 405), sink);
    const auto& objects = scene.objects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].name, "DrehBalken");
    EXPECT_EQ(objects[0].index, 1);
    EXPECT_EQ(objects[0].kind, ChildKind::Shape);
    EXPECT_EQ(objects[0].object->typeName(), "Shape");
    EXPECT_EQ(dynamic_cast<SceneShape&>(*objects[0].object).fillColor(), 0xFFFF00);
    EXPECT_EQ(objects[1].kind, ChildKind::Component);
    EXPECT_EQ(objects[1].className, "Test.Key");
    // The entry holds the host, not the component itself. The host keeps the placement and leads
    // to the very component that the factory recorded.
    const auto* host = dynamic_cast<ComponentHost*>(objects[1].object.get());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->component(), factory.created.at(0));
    EXPECT_EQ(host->placement().left, 9735.0f);
    EXPECT_EQ(objects[2].name, "DurchZahl");
    EXPECT_EQ(objects[2].index, kNoIndex);
}

TEST_F(SceneFixture, ArrayElementEventsCarryTheIndexFirst) {
    scene.createChild(key(3), sink);
    // The component raises Click with one argument and the sink sees two, as the scene puts the
    // index in front. The index must be gone again on the way back, or press, which returns
    // element 0, would give 3 instead of the answer.
    std::vector<Value> args{Value("pressed")};
    const Value back = factory.created.at(0)->press(args);
    ASSERT_EQ(sink.raised.size(), 1u);
    const RaisedEvent& event = sink.raised[0];
    EXPECT_EQ(event.object, "SchichtTaste");
    EXPECT_EQ(event.index, 3);
    EXPECT_EQ(event.event, "Click");
    EXPECT_EQ(event.args, (std::vector<Value>{Value(std::int16_t{3}), Value("pressed")}));
    EXPECT_EQ(back, Value("answered")) << "by-reference arguments go back to the component";
}

TEST_F(SceneFixture, SingleObjectEventsCarryOnlyTheirArguments) {
    ChildDesign header = key(1);
    header.name = "Header";
    header.index = kNoIndex;
    scene.createChild(header, sink);
    std::vector<Value> args{Value(std::int16_t{49})};
    const Value back = factory.created.at(0)->press(args);
    ASSERT_EQ(sink.raised.size(), 1u);
    // The record still carries an index field; for a single object it is kNoIndex, and the
    // argument list has nothing put in front.
    EXPECT_EQ(sink.raised[0].index, kNoIndex);
    EXPECT_EQ(sink.raised[0].args, (std::vector<Value>{Value(std::int16_t{49})}));
    EXPECT_EQ(back, Value("answered"));
}

TEST_F(SceneFixture, ChangeListenerHearsChangedObjectsAndTheSurface) {
    std::vector<std::string> heard;
    // The listener is set before any child exists, so a notice sent while design values are
    // applied would be caught.
    scene.setChangeListener([&heard](const Scene::Entry& entry) {
        heard.push_back(entry.isSurface() ? "<surface>"
                                          : Scene::displayName(entry.name, entry.index));
    });
    const auto zeit = scene.createChild(
        label("Zeit", 1, 6540, 4920, 1530, 405, {{"Caption", Value("00:00:00")}}), sink);
    scene.createChild(key(2), sink);
    EXPECT_TRUE(heard.empty()) << "design values are no changes";

    zeit->putByName("Caption", Value("01:00:00"));
    // The same text again: the write is counted but nothing changed, so no notice follows.
    zeit->putByName("Caption", Value("01:00:00"));
    // The font is an object of its own, yet a change to it is reported under the label that owns
    // it.
    zeit->getByName("Font").object()->putByName("Charset", Value(std::int16_t{178}));
    // This goes straight to the component, past its host, and must still be heard under the host's
    // name and index.
    factory.created.at(0)->putByName("caption", Value("-1"));
    scene.find("SchichtTaste", 2)->putByName("Visible", Value::boolean(false));
    scene.surface().putByName("BackColor", Value(std::int32_t{0x808000}));
    // Six writes give five notices; the repeated caption is the one left out.
    EXPECT_EQ(heard, (std::vector<std::string>{"Zeit(1)", "Zeit(1)", "SchichtTaste(2)",
                                               "SchichtTaste(2)", "<surface>"}));
    EXPECT_EQ(zeit.get(), scene.find("Zeit", 1));
    EXPECT_EQ(scene.find("Zeit", 1)->writeCount("Caption"), 2);
    EXPECT_EQ(scene.surfaceEntry().object.get(), &scene.surface());
}

TEST(Scene, ObjectsHeldBeyondTheSceneStillWork) {
    TestFactory factory;
    RecordingSink sink;
    std::shared_ptr<AutomationObject> kept;
    int notices = 0;
    {
        // The scene ends with this block while kept still owns the label. The factory and sink are
        // declared outside, so they outlive the scene.
        Scene scene(factory);
        scene.setChangeListener([&notices](const Scene::Entry&) { ++notices; });
        kept = scene.createChild(label("DatumAnzeige", kNoIndex, 11250, 2505, 2625, 600), sink);
    }
    // The caption does change here, but the listener went with the scene, so the label must store
    // the text without calling it.
    kept->putByName("Caption", Value("none"));
    EXPECT_EQ(kept->getByName("Caption"), Value("none"));
    EXPECT_EQ(notices, 0);
}

TEST_F(SceneFixture, DescribesControlAndObjectsUnderTheirExactNames) {
    scene.surface().putByName("Width", Value(19200.0));
    scene.surface().putByName("Height", Value(15360.0));
    scene.surface().putByName("BackColor", Value(std::int32_t{0x808000}));
    scene.createChild(label("Über", 1, 285, 4395, 6045, 405, {{"Caption", Value("Label1g")}}),
                      sink);
    ChildDesign bar = label("DrehBalken", 8, 8230, 8055, 600, 435);
    bar.kind = ChildKind::Shape;
    scene.createChild(bar, sink);
    ChildDesign footer = key(1);
    footer.name = "Fußzeile";
    footer.index = kNoIndex;
    // Replaces the 9735 that key(1) worked out, so the 0 described below can only come from this
    // placement.
    footer.left = 0;
    footer.top = 13740;
    footer.settings = {{"caption", Value("F")}};
    scene.createChild(footer, sink);

    const nlohmann::json described = scene.describe();
    EXPECT_EQ(
        described["control"],
        nlohmann::json(
            {{"width", 19200}, {"height", 15360}, {"backColor", 0x808000}, {"picture", nullptr}}));
    const nlohmann::json& objects = described["objects"];
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects["Über(1)"]["caption"], "Label1g");
    EXPECT_EQ(objects["DrehBalken(8)"]["top"], 8055);
    // Objects describe themselves by their kind: a shape has a fill colour and no caption.
    EXPECT_TRUE(objects["DrehBalken(8)"].contains("fillColor"));
    EXPECT_FALSE(objects["DrehBalken(8)"].contains("caption"));
    // The component calls its left a text, and the host's placement must win with 0, while the
    // caption comes through from the component.
    EXPECT_EQ(objects["Fußzeile"], nlohmann::json({{"caption", "F"},
                                                   {"left", 0},
                                                   {"top", 13740},
                                                   {"width", 645},
                                                   {"height", 660},
                                                   {"visible", true}}));
    EXPECT_EQ(described.size(), 2u);
}

} // namespace
} // namespace rotavist::platform
