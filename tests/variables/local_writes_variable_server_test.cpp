/*
 * Checks that a server layered over another one keeps writes to itself. The test seeds the lower
 * server, writes through the layered one, and then looks at both sides: the lower server must have
 * received no write and kept its old value, while reads through the layered server give the new
 * one. Names that were not written still come from below.
 */
#include "rotavist/platform/variables/local_writes_variable_server.h"

#include "rotavist/core/base/failure.h"

#include "support/expect_failure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace rotavist::platform {
namespace {

using rotavist::testing::expectFailure;

// The server below, as an HMI's or a broker's would be: it holds the plant's values and counts
// what reaches it.
class Below : public MemoryVariableServer {
public:
    // Counts only what arrives through WriteVariable; the seeding by set() is not counted, so the
    // 0 expected below holds.
    void WriteVariable(const std::string& name, const Value& value) override {
        ++written;
        MemoryVariableServer::WriteVariable(name, value);
    }
    int written = 0;
};

TEST(LocalWritesVariableServer, WritesStayLocalAndAreReadBackOverTheServerBelow) {
    auto below = std::make_shared<Below>();
    below->set("Ch-1.intern<.angewaehlteschicht>", Value(std::int16_t{2}));
    below->set("Ch-1.intern<.aktuelle_maschine>", Value(std::int16_t{1}));
    MemoryVariableServer local;
    LocalWritesVariableServer server(below, local);

    EXPECT_EQ(server.ReadVariable("Ch-1.intern<.angewaehlteschicht>"), Value(std::int16_t{2}));
    server.WriteVariable("Ch-1.intern<.angewaehlteschicht>", Value(std::int16_t{5}));
    // The server below has no such name: the write creates it in the local one alone.
    server.WriteVariable("tr1<.dateforarchive>", Value(std::string("20122601")));

    EXPECT_EQ(below->written, 0);
    EXPECT_EQ(below->ReadVariable("Ch-1.intern<.angewaehlteschicht>"), Value(std::int16_t{2}));
    EXPECT_FALSE(below->contains("tr1<.dateforarchive>"));
    // Read back by the name's short part, as the line's servers match names.
    EXPECT_EQ(server.ReadVariable("ANGEWAEHLTESCHICHT"), Value(std::int16_t{5}));
    EXPECT_EQ(server.ReadVariable("tr1<.dateforarchive>"), Value(std::string("20122601")));
    EXPECT_EQ(server.ReadVariable("Ch-1.intern<.aktuelle_maschine>"), Value(std::int16_t{1}));
    EXPECT_EQ(local.writes().size(), 2u) << "recorded where a host lists them";
    // Unknown in both servers, so the failure must carry the same number, text and source as that
    // of a plain MemoryVariableServer.
    expectFailure([&] { server.ReadVariable("nowhere"); }, MemoryVariableServer::kUnknownVariable,
                  "Variable 'nowhere' is unknown", MemoryVariableServer::kSource);
}

} // namespace
} // namespace rotavist::platform
