/*
 * Exercises the in-memory variable server from both ends: values come in from JSON files, set() or
 * WriteVariable, and go out through ReadVariable. The cases rest on one rule, that names are
 * matched by the key variableKey makes of them, so a short and a full name can mean the same
 * variable. They also fix what separates the ways in: a file is loaded as a whole or not at all, a
 * later file replaces values, and WriteVariable is logged and announced while set() is not.
 */
#include "rotavist/platform/variables/memory_variable_server.h"

#include "rotavist/core/base/failure.h"

#include "support/expect_failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;

const std::filesystem::path kData = std::filesystem::path(ROTAVIST_TEST_DATA_DIR) / "variables";

TEST(MemoryVariableServer, ShortNamesInTheFileAnswerFullNames) {
    MemoryVariableServer server;
    server.loadFile(kData / "short_names.json");
    struct Row {
        const char* name;
        Value::Kind kind;
        Value expected;
    };
    // An empty text is still of kind Text; Empty belongs to the value made by Value(). The last
    // row asks for the first row's variable by its bare name in capitals.
    const std::vector<Row> rows = {
        {"Ch-1.intern<.aktuelle_maschine>", Value::Kind::Int16, Value(std::int16_t{1})},
        {"parameter<.maschinenbez_1>", Value::Kind::Text, Value("M1")},
        {"Ch-1.param_client<.hinter_bde>", Value::Kind::Boolean, Value::boolean(false)},
        {"parameter<.aufloesung>", Value::Kind::Int16, Value(std::int16_t{1280})},
        {"x<.RATIO>", Value::Kind::Double, Value(0.5)},
        {"tr1<.dateforarchive>", Value::Kind::Text, Value("")},
        {"nothing", Value::Kind::Empty, Value()},
        {"AKTUELLE_MASCHINE", Value::Kind::Int16, Value(std::int16_t{1})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Value value = server.ReadVariable(row.name);
        // The kind is checked apart from the value, so the result does not depend on how strictly
        // == treats kinds.
        EXPECT_EQ(value.kind(), row.kind);
        EXPECT_TRUE(value == row.expected);
    }
}

TEST(MemoryVariableServer, FullNamesInTheFileAnswerByTheirShortPart) {
    MemoryVariableServer server;
    server.loadFile(kData / "full_names.json");
    EXPECT_TRUE(server.ReadVariable("Ch-1.intern<.aktuelle_maschine>") == Value(std::int16_t{2}));
    // The file uses full names here, yet the short part alone finds the value, whatever its case.
    EXPECT_TRUE(server.ReadVariable("Aktuelle_Maschine") == Value(std::int16_t{2}));
    EXPECT_TRUE(server.ReadVariable("parameter<.maschinenbez_2>") == Value("M2"));
    EXPECT_TRUE(server.ReadVariable("plain") == Value(std::int16_t{7}));
}

TEST(MemoryVariableServer, SampleLineVariablesLoad) {
    MemoryVariableServer server;
    server.loadFile(std::filesystem::path(ROTAVIST_SAMPLE_DIR) / "variables.json");
    EXPECT_EQ(server.ReadVariable("Ch-1.intern<.aktuelle_maschine>").kind(), Value::Kind::Int16);
    EXPECT_EQ(server.ReadVariable("parameter<.aufloesung>").kind(), Value::Kind::Int16);
}

TEST(MemoryVariableServer, LoadingFailuresNameTheFile) {
    struct Row {
        const char* file;
        std::int32_t number;
        std::string description; // {} stands for the file's path
    };
    // The two duplicate rows show that names clash by key within one file: a bare
    // aktuelle_maschine and a full name with AKTUELLE_MASCHINE are the same variable. When the two
    // spellings differ, the message gives the other one as well.
    const std::vector<Row> rows = {
        {"missing.json", err::kFileNotFound, "File not found: '{}'"},
        {"", err::kFileNotFound, "File not found: '{}'"},
        {"malformed.json", err::kInvalidProcedureCall,
         "File '{}' holds malformed JSON at line 3, column 11: syntax error while parsing value - "
         "invalid literal"},
        {"unterminated.json", err::kInvalidProcedureCall,
         "File '{}' holds malformed JSON at line 3, column 1: syntax error while parsing object - "
         "unexpected end of input; expected '}'"},
        {"empty.json", err::kInvalidProcedureCall,
         "File '{}' holds malformed JSON at line 1, column 1: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"not_object.json", err::kInvalidProcedureCall,
         "File '{}' holds no JSON object of variable names and values"},
        {"array_value.json", err::kTypeMismatch,
         "Variable 'liste' in '{}' is a JSON array; only numbers, strings, true, false and "
         "null are values"},
        {"object_value.json", err::kTypeMismatch,
         "Variable 'gruppe' in '{}' is a JSON object; only numbers, strings, true, false and "
         "null are values"},
        {"duplicate.json", err::kInvalidProcedureCall,
         "File '{}' names the variable 'aktuelle_maschine' twice (also as "
         "'Ch-1.intern<.AKTUELLE_MASCHINE>')"},
        {"duplicate_exact.json", err::kInvalidProcedureCall,
         "File '{}' names the variable 'aktuelle_maschine' twice"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // An empty file name leaves the path of the folder itself, with a separator at its end,
        // and that must count as not found.
        const std::filesystem::path path = kData / row.file;
        std::string description = row.description;
        // Each description holds {} once. The path is known only at run time, so it is put in here
        // in place of those two characters.
        description.replace(description.find("{}"), 2, path.string());
        MemoryVariableServer server;
        // A value from before the failed load: it must survive, and nothing from the file may be
        // added, so loading cannot store entries as it reads them.
        server.set("kept", Value("before"));
        expectFailure([&] { server.loadFile(path); }, row.number, description, "");
        EXPECT_FALSE(server.contains("ok")) << "part of a failed file was loaded";
        EXPECT_TRUE(server.ReadVariable("kept") == Value("before"));
    }
}

TEST(MemoryVariableServer, UnknownVariableFailsNamingIt) {
    MemoryVariableServer server;
    server.loadFile(kData / "short_names.json");
    expectFailure([&] { server.ReadVariable("Ch-1.intern<.gibt_es_nicht>"); },
                  MemoryVariableServer::kUnknownVariable,
                  "Variable 'Ch-1.intern<.gibt_es_nicht>' is unknown", "VariableServer");
    // The number does not fit a positive 32-bit integer; the cast makes it -2147220735, which is
    // what a caller comparing signed numbers sees.
    EXPECT_EQ(MemoryVariableServer::kUnknownVariable, static_cast<std::int32_t>(0x80040301u));
}

TEST(MemoryVariableServer, WritesAreStoredLoggedAndAnnounced) {
    MemoryVariableServer server;
    server.loadFile(kData / "short_names.json");
    std::vector<std::string> announced;
    // Collects name and value as text, so the order of the calls and what each one carried can be
    // compared at once.
    server.setWriteListener([&](const VariableWrite& write) {
        announced.push_back(write.name + "=" + write.value.toText());
    });

    server.WriteVariable("Ch-1.intern<.ocxname>", Value("Rotavist"));
    server.WriteVariable("Ch-1.intern<.angewaehlteschicht>", Value(std::int16_t{3}));
    // Changes the variable loaded as aktuelle_maschine, because case and prefix do not count for
    // the key. The log and the listener still get the name as the caller spelled it.
    server.WriteVariable("ch-1.intern<.AKTUELLE_MASCHINE>", Value(std::int16_t{2}));
    server.set("tr1<.dateforarchive>", Value("20240501"));

    // Four values were stored but only three logged: the last one came through set().
    ASSERT_EQ(server.writes().size(), 3u);
    EXPECT_EQ(server.writes()[0].name, "Ch-1.intern<.ocxname>");
    EXPECT_TRUE(server.writes()[0].value == Value("Rotavist"));
    EXPECT_EQ(server.writes()[2].name, "ch-1.intern<.AKTUELLE_MASCHINE>");
    EXPECT_EQ(announced, (std::vector<std::string>{"Ch-1.intern<.ocxname>=Rotavist",
                                                   "Ch-1.intern<.angewaehlteschicht>=3",
                                                   "ch-1.intern<.AKTUELLE_MASCHINE>=2"}));
    EXPECT_TRUE(server.ReadVariable("Ch-1.intern<.ocxname>") == Value("Rotavist"));
    EXPECT_TRUE(server.ReadVariable("Ch-1.intern<.aktuelle_maschine>") == Value(std::int16_t{2}));
    EXPECT_TRUE(server.ReadVariable("tr1<.dateforarchive>") == Value("20240501"));
}

TEST(MemoryVariableServer, LaterFilesReplaceEarlierValues) {
    MemoryVariableServer server;
    server.loadFile(kData / "short_names.json");
    server.loadFile(kData / "full_names.json");
    // The second file replaces the 1 of the first with 2. Across files a repeated name is no
    // error, unlike within one file.
    EXPECT_TRUE(server.ReadVariable("aktuelle_maschine") == Value(std::int16_t{2}));
    // Only the first file's value is expected here, so loading adds to what is there and does not
    // clear it.
    EXPECT_TRUE(server.ReadVariable("maschinenbez_1") == Value("M1"));
}

// The key is what stands between <. and the closing >, in lower case. Without the closing > the
// whole name is the key, as with open<.end, and an empty short part gives an empty key.
TEST(MemoryVariableServer, VariableKeyIsTheShortPartInLowerCase) {
    EXPECT_EQ(variableKey("Ch-1.intern<.Aktuelle_Maschine>"), "aktuelle_maschine");
    EXPECT_EQ(variableKey("parameter<.maschinenbez_3>"), "maschinenbez_3");
    EXPECT_EQ(variableKey("Plain"), "plain");
    EXPECT_EQ(variableKey("open<.end"), "open<.end");
    EXPECT_EQ(variableKey("<.>"), "");
}

} // namespace
} // namespace rotavist::platform
