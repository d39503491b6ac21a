/*
 * Checks the two lookups that fetch a single entry through the Windows profile functions, without
 * a file being opened first. Each call resolves the file name if asked to, calls the profile
 * function, and judges from the result alone whether the entry was found, showing a message if
 * wanted. Failures on the way are reported and not thrown, but the two lookups go on differently:
 * the integer gives 0 and shows no message, the string gives the empty text and does show one.
 */
#include "rotavist/core/config/profile_lookups.h"

#include "fakes/core_fixture.h"
#include "fakes/fake_platform_services.h"
#include "fakes/fake_profile_functions.h"

#include <optional>
#include <string>
#include <vector>

namespace rotavist {
namespace {

using testing::CoreTest;
using testing::FakePlatformServices;

constexpr const char* kKavrin = "C:\\TalvorVRX\\Kavrin.ini";

class ProfileLookups : public CoreTest {
protected:
    // One text covers a missing file, section and entry, as the result does not tell which of them
    // was absent. The file is named as the caller passed it, not by its resolved path.
    static std::string notFound(const std::string& file, const std::string& section,
                                const std::string& entry) {
        return "File '" + file + "' or Section [" + section + "] or Entry '" + entry +
               "' not found";
    }
    // Has a source of its own, so the tests can see that the report keeps "PathResolver" and does
    // not replace it.
    const Failure refused{-2147024893, "Name leaves the component directory", "PathResolver"};
};

// The profile function's number is cut to its low 16 bits and read as signed. 70000 gives 70000 -
// 65536 = 4464, and 32768 gives -32768. Since -1 is also the default for a missing entry, a stored
// "-1" or "65535" cannot be told from one.
TEST_F(ProfileLookups, IntegerIsTheLow16BitsOrMinusOne) {
    struct Row {
        const char* name;
        std::optional<std::string> stored; // none: the entry is missing
        std::int16_t expected;
    };
    const Row rows[] = {
        {"plain value", "30", 30},
        {"missing entry", std::nullopt, -1},
        {"value -1 is indistinguishable", "-1", -1},
        {"65535 reads as -1", "65535", -1},
        {"65536 wraps to 0", "65536", 0},
        {"32768 is negative", "32768", -32768},
        {"70000 keeps its low bits", "70000", 4464},
        {"leading digits only", "12abc", 12},
        {"no digits", "abc", 0},
        {"empty value gives the default", "", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new platform and context for each row keep messages and profile entries of one row out
        // of the next.
        FakePlatformServices fresh;
        ModuleContext own(fresh);
        // For the missing entry another key is stored, so the file and the section exist and just
        // the entry is absent.
        if (row.stored)
            fresh.profile().setValue(kKavrin, "GENERAL", "ArchivMaxAgeInDays", *row.stored);
        else
            fresh.profile().setValue(kKavrin, "GENERAL", "Other", "1");

        EXPECT_EQ(LoadIniInteger(own, "GENERAL", "ArchivMaxAgeInDays", kKavrin, FilePath::AsGiven,
                                 IfMissing::Silent),
                  row.expected);
        // Checked before the second lookup, because both use the same message list and the silent
        // one must have added nothing.
        EXPECT_TRUE(fresh.messages().empty());
        EXPECT_EQ(LoadIniInteger(own, "GENERAL", "ArchivMaxAgeInDays", kKavrin, FilePath::AsGiven,
                                 IfMissing::ShowMessage),
                  row.expected);
        // The message depends on the result, not on whether the entry exists: the rows storing
        // "-1", "65535" and the empty value show it as well.
        if (row.expected == -1)
            EXPECT_EQ(fresh.messages(),
                      std::vector<std::string>{notFound(kKavrin, "GENERAL", "ArchivMaxAgeInDays")});
        else
            EXPECT_TRUE(fresh.messages().empty());
        EXPECT_TRUE(fresh.errorReports().reports.empty());
    }
}

// The default of -1 goes into the profile call itself; the fake logs it as text. With the name
// used as given, no resolver is even created.
TEST_F(ProfileLookups, IntegerAsksForTheEntryWithDefaultMinusOne) {
    platform.profile().setValue(kKavrin, "M01", "Topic", "7");
    EXPECT_EQ(
        LoadIniInteger(component, "M01", "Topic", kKavrin, FilePath::AsGiven, IfMissing::Silent),
        7);

    ASSERT_EQ(platform.profile().calls().size(), 1u);
    const auto& call = platform.profile().calls()[0];
    EXPECT_EQ(call.function, "GetPrivateProfileIntA");
    EXPECT_EQ(call.section, "M01");
    EXPECT_EQ(call.key, "Topic");
    EXPECT_EQ(call.defaultValue, "-1");
    EXPECT_EQ(call.file, kKavrin);
    EXPECT_TRUE(platform.resolver().calls().empty());
    EXPECT_EQ(platform.pathResolverCreations(), 0);
}

// The resolved path is used for reading and the passed name for the messages. Four lookups share
// one resolver, which the first of them creates and the component keeps.
TEST_F(ProfileLookups, ResolvedLookupReadsTheResolvedPathAndNamesTheFileAsPassed) {
    const std::string path = platform.resolver().pathOf("Rotavist\\Rotavist.ini");
    platform.profile().setValue(path, "Footer", "Count", "9");
    platform.profile().setValue(path, "Footer", "Text", "Standard\\footer.gif");

    EXPECT_EQ(LoadIniInteger(component, "Footer", "Count", "Rotavist\\Rotavist.ini",
                             FilePath::Resolve, IfMissing::ShowMessage),
              9);
    EXPECT_EQ(LoadIniString(component, "Footer", "Text", "Rotavist\\Rotavist.ini",
                            FilePath::Resolve, IfMissing::ShowMessage),
              "Standard\\footer.gif");
    EXPECT_EQ(LoadIniInteger(component, "Footer", "Absent", "Rotavist\\Rotavist.ini",
                             FilePath::Resolve, IfMissing::ShowMessage),
              -1);
    EXPECT_EQ(LoadIniString(component, "Footer", "Absent", "Rotavist\\Rotavist.ini",
                            FilePath::Resolve, IfMissing::ShowMessage),
              "");

    EXPECT_EQ(platform.profile().calls().at(0).file, path);
    EXPECT_EQ(platform.profile().calls().at(1).file, path);
    EXPECT_EQ(platform.pathResolverCreations(), 1) << "created once and kept";
    const std::string message = notFound("Rotavist\\Rotavist.ini", "Footer", "Absent");
    EXPECT_EQ(platform.messages(), (std::vector<std::string>{message, message}));
}

// Nothing is stored, so both lookups miss. The odd mix of upper and lower case must come back
// untouched in the message, also when the name was resolved for the lookup.
TEST_F(ProfileLookups, MissingFileNamesTheFileExactlyAsPassed) {
    EXPECT_EQ(LoadIniInteger(component, "M01", "Topic", "c:\\talvorvrx\\KAVRIN.INI",
                             FilePath::AsGiven, IfMissing::ShowMessage),
              -1);
    EXPECT_EQ(LoadIniString(component, "M01", "Topic", "c:\\talvorvrx\\KAVRIN.INI",
                            FilePath::Resolve, IfMissing::ShowMessage),
              "");
    const std::string message = notFound("c:\\talvorvrx\\KAVRIN.INI", "M01", "Topic");
    EXPECT_EQ(platform.messages(), (std::vector<std::string>{message, message}));
}

// A failure gives 0, not the -1 of a missing entry, and so no message. As 0 is also a possible
// value, just the report tells them apart. The profile function is not called once resolving has
// failed.
TEST_F(ProfileLookups, IntegerResolverFailureIsReportedAndGivesZeroWithoutMessage) {
    platform.resolver().failures().failNextCall(refused);
    EXPECT_EQ(LoadIniInteger(component, "M01", "Topic", "..\\Kavrin.ini", FilePath::Resolve,
                             IfMissing::ShowMessage),
              0);
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_TRUE(platform.profile().calls().empty());
    expectReport(-2147024893, "Name leaves the component directory", "PathResolver",
                 "LoadIniInteger", true);
}

// The same outcome when the failure comes from the profile call: 0, a report and no message. The
// failure has no source, so the report names "Rotavist".
TEST_F(ProfileLookups, IntegerProfileFailureIsReportedAndGivesZero) {
    platform.profile().failures().failNextCall(Failure(70, "Permission denied"));
    EXPECT_EQ(LoadIniInteger(component, "M01", "Topic", kKavrin, FilePath::AsGiven,
                             IfMissing::ShowMessage),
              0);
    EXPECT_TRUE(platform.messages().empty());
    expectReport(70, "Permission denied", "Rotavist", "LoadIniInteger", true);
}

// Creating the resolver is tried again after the first failure, so the failure is set for every
// call and two reports follow from one lookup. The last argument of expectReport is true for the
// component's first report and false for a later one.
TEST_F(ProfileLookups, ResolverThatCannotBeCreatedIsReportedForBothSteps) {
    platform.failures(FakePlatformServices::Call::CreatePathResolver)
        .failEveryCall(Failure(429, "ActiveX component can't create object"));
    EXPECT_EQ(LoadIniInteger(component, "M01", "Topic", "Kavrin.ini", FilePath::Resolve,
                             IfMissing::ShowMessage),
              0);
    expectReport(429, "ActiveX component can't create object", "Rotavist", "LoadIniInteger", true);
    expectReport(429, "ActiveX component can't create object", "Rotavist", "LoadIniInteger", false);
}

// The buffer of 255 characters includes the terminating null, which leaves room for 254. A value
// of 254 comes back whole, while 255 and 300 are cut to 254 without a report.
TEST_F(ProfileLookups, StringIsTheValueOrTheEmptyText) {
    const std::string longValue(300, 'x');
    struct Row {
        const char* name;
        std::optional<std::string> stored; // none: the entry is missing
        std::string expected;
    };
    const Row rows[] = {
        {"plain value", "Talvor_M1", "Talvor_M1"},
        {"inner and outer blanks kept as stored", " a b ", " a b "},
        {"missing entry", std::nullopt, ""},
        {"empty value", "", ""},
        {"254 characters fit", std::string(254, 'y'), std::string(254, 'y')},
        {"255 characters are cut", std::string(255, 'z'), std::string(254, 'z')},
        {"300 characters are cut", longValue, longValue.substr(0, 254)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakePlatformServices fresh;
        ModuleContext own(fresh);
        if (row.stored)
            fresh.profile().setValue(kKavrin, "M01", "Topic", *row.stored);

        EXPECT_EQ(LoadIniString(own, "M01", "Topic", kKavrin, FilePath::AsGiven, IfMissing::Silent),
                  row.expected);
        EXPECT_TRUE(fresh.messages().empty());
        EXPECT_EQ(
            LoadIniString(own, "M01", "Topic", kKavrin, FilePath::AsGiven, IfMissing::ShowMessage),
            row.expected);
        // An empty stored value counts as not found here and shows the message, unlike in the
        // reader that works on opened files.
        if (row.expected.empty())
            EXPECT_EQ(fresh.messages(),
                      std::vector<std::string>{notFound(kKavrin, "M01", "Topic")});
        else
            EXPECT_TRUE(fresh.messages().empty());
        EXPECT_TRUE(fresh.errorReports().reports.empty());
    }
}

// The default passed is as long as the buffer and all blanks. A missing entry still gives the
// empty text, while blanks around a stored value are kept, as the table above shows.
TEST_F(ProfileLookups, StringUsesA255CharacterBufferAndABlankDefault) {
    LoadIniString(component, "M01", "Topic", kKavrin, FilePath::AsGiven, IfMissing::Silent);
    ASSERT_EQ(platform.profile().calls().size(), 1u);
    const auto& call = platform.profile().calls()[0];
    EXPECT_EQ(call.function, "GetPrivateProfileStringA");
    EXPECT_EQ(call.section, "M01");
    EXPECT_EQ(call.key, "Topic");
    EXPECT_EQ(call.defaultValue, std::string(255, ' '));
    EXPECT_EQ(call.size, 255u);
    EXPECT_EQ(call.file, kKavrin);
}

TEST_F(ProfileLookups, StringFailureIsReportedThenCountsAsNotFound) {
    struct Row {
        const char* name;
        bool resolverFails;
        std::int32_t number;
        const char* description;
        const char* source;
    };
    const Row rows[] = {
        {"resolver", true, -2147024893, "Name leaves the component directory", "PathResolver"},
        {"profile call", false, 70, "Permission denied", "Rotavist"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = platform.resolver().pathOf("Kavrin.ini");
        // The entry does exist under the resolved path, so the empty result and the message below
        // can come just from the failure.
        platform.profile().setValue(path, "M01", "Topic", "Talvor_M1");
        if (row.resolverFails)
            platform.resolver().failures().failNextCall(refused);
        else
            platform.profile().failures().failNextCall(Failure(70, "Permission denied"));

        EXPECT_EQ(LoadIniString(component, "M01", "Topic", "Kavrin.ini", FilePath::Resolve,
                                IfMissing::ShowMessage),
                  "");
        EXPECT_EQ(platform.takeMessages(),
                  std::vector<std::string>{notFound("Kavrin.ini", "M01", "Topic")});
        // Both rows use the same component, so its report count goes on from row to row: it is 1
        // after the resolver row, which expects true, and 2 after the profile row, which expects
        // false.
        expectReport(row.number, row.description, row.source, "LoadIniString",
                     component.errorReports().reportCount == 1);
    }
}

} // namespace
} // namespace rotavist
