/*
 * Checks loading a picture by a relative name: the resolver turns the name into a path and the
 * platform loads the picture from there. When loading fails, the path is resolved again for a
 * message to the user. When resolving itself fails, the result is null and nothing is shown.
 */
#include "rotavist/core/services/picture.h"

#include "fakes/core_fixture.h"
#include "fakes/fake_picture.h"

#include <memory>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CoreTest;
using testing::FakePicture;
using testing::FakePlatformServices;

constexpr const char* kName = "Rotavist\\Rotavist_F_800.bmp";
// The path that kName resolves to in the fixture; a picture has to be registered under this one,
// not under kName.
constexpr const char* kPath = "C:\\Program Files\\Talvor\\Rotavist\\Rotavist_F_800.bmp";

class Picture : public CoreTest {};

TEST_F(Picture, LoadsThePictureFromTheResolvedPath) {
    platform.addPicture(kPath);
    const auto picture = std::dynamic_pointer_cast<FakePicture>(HoleBild(component, kName));

    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->path(), kPath);
    // One resolve is enough when loading works; the second is made only for the message.
    EXPECT_EQ(platform.resolver().calls(), std::vector<std::string>{kName});
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(Picture, PictureThatCannotBeLoadedGivesOneMessageNamingTheResolvedPath) {
    struct Row {
        const char* name;
        bool unreadable;
    };
    for (const Row row : {Row{"missing file", false}, Row{"unreadable file", true}}) {
        SCOPED_TRACE(row.name);
        // The missing file has to be the first row, because a failure set here stays in place for
        // the rows after it.
        if (row.unreadable)
            platform.setPictureFailure(kPath, standardFailure(err::kInvalidPicture));

        EXPECT_EQ(HoleBild(component, kName), nullptr);
        EXPECT_EQ(
            platform.takeMessages(),
            std::vector<std::string>{"Picture '" + std::string(kPath) + "' can not be loaded !"});
    }
    // Resolved once for the load and once more for the message, each time.
    EXPECT_EQ(platform.resolver().calls().size(), 4u);
}

TEST_F(Picture, ResolverFailureShowsNoMessage) {
    struct Row {
        const char* name;
        // The load resolves first and the message second, so 2 lets the load get its path, find no
        // picture, and then fail while building the message.
        int failingCall; // 0: every call
    };
    for (const Row row :
         {Row{"every resolve fails", 0}, Row{"only the message's resolve fails", 2}}) {
        SCOPED_TRACE(row.name);
        // A new platform for each row, so that the count of resolver calls starts at zero and no
        // failure is carried over.
        FakePlatformServices fresh;
        ModuleContext own(fresh);
        const Failure refused(-2147024893, "Name leaves the component directory", "PathResolver");
        if (row.failingCall == 0)
            fresh.resolver().failures().failEveryCall(refused);
        else
            fresh.resolver().failures().failCall(row.failingCall, refused);

        EXPECT_EQ(HoleBild(own, kName), nullptr);
        EXPECT_TRUE(fresh.messages().empty());
        // Failures of the resolver are not passed to the error reporter either.
        EXPECT_TRUE(fresh.errorReports().reports.empty());
    }
}

TEST_F(Picture, ResolverThatCannotBeCreatedShowsNoMessage) {
    platform.failures(FakePlatformServices::Call::CreatePathResolver)
        .failEveryCall(Failure(429, "ActiveX component can't create object"));
    EXPECT_EQ(HoleBild(component, kName), nullptr);
    EXPECT_TRUE(platform.messages().empty());
}

} // namespace
} // namespace rotavist
