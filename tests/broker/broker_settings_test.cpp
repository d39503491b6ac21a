#include "rotavist/platform/broker/broker_settings.h"
#include "rotavist/platform/broker/sheet_topics.h"
#include "rotavist/platform/broker/topic_names.h"
#include "rotavist/platform/events/headless_event_loop.h"
#include "rotavist/platform/line/line_broker.h"
#include "support/temp_line.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace rotavist::platform {
namespace {

using testing::TemporaryDirectory;
using testing::writeFile;

TEST(BrokerUrlTest, AddressesGiveTheirParts) {
    struct Case {
        const char* url;
        bool tls;
        const char* host;
        int port;
        const char* prefix;
    };
    const Case cases[] = {
        {"mqtt://broker", false, "broker", 1883, ""},
        {"mqtt://broker:1884/plant", false, "broker", 1884, "plant"},
        {"mqtts://hall-2.example:8884/plant/line-3/", true, "hall-2.example", 8884, "plant/line-3"},
        {"mqtts://broker/x", true, "broker", 8883, "x"},
        {"mqtt://[::1]:1999/p", false, "::1", 1999, "p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto settings = parseBrokerUrl(c.url);
        EXPECT_EQ(settings.tls, c.tls);
        EXPECT_EQ(settings.host, c.host);
        EXPECT_EQ(settings.port, c.port);
        EXPECT_EQ(settings.prefix, c.prefix);
    }
}

TEST(BrokerUrlTest, BadAddressesAreRefusedWithoutRepeatingASecret) {
    for (const char* url :
         {"http://broker",   "mqtt://",           "mqtt://broker:0",      "mqtt://broker:70000",
          "mqtt://broker:x", "mqtt://broker/a/+", "mqtt://broker/#",      "mqtt://[",
          "mqtt://[:1883",   "mqtt://[]:1883",    "mqtt://a:b",           "mqtt://a:b:1883",
          "mqtt://::1",      "mqtt://::1:1883",   "mqtt://[broker]:1883", "mqtt://[::1",
          "mqtt://[::1]x",   "mqtt://[::1]:",     "mqtt://bro ker",       "mqtt://bro]ker",
          "mqtt://:1883"}) {
        SCOPED_TRACE(url);
        EXPECT_THROW(parseBrokerUrl(url), std::invalid_argument);
    }
    try {
        parseBrokerUrl("mqtt://panel:s3cr3t-word@broker/plant");
        FAIL() << "user information was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).find("s3cr3t-word"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("mqttCredentials"), std::string::npos) << e.what();
    }
}

TEST(BrokerUrlTest, TheAddressNeverShowsCredentials) {
    auto settings = parseBrokerUrl("mqtts://broker/plant");
    settings.username = "panel";
    settings.password = "s3cr3t-word";
    EXPECT_EQ(settings.address(), "mqtts://broker:8883/plant");
    EXPECT_EQ(settings.topic("var/x"), "plant/var/x");
    EXPECT_EQ(parseBrokerUrl("mqtt://broker").topic("var/x"), "var/x");
}

// As a plant keeps a secret: readable by its owner only.
void writePrivate(const std::filesystem::path& file, const std::string& text) {
    writeFile(file, text);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
}

TEST(BrokerUrlTest, AnIpv6AddressIsPrintedInBrackets) {
    EXPECT_EQ(parseBrokerUrl("mqtt://[::1]:1999/p").address(), "mqtt://[::1]:1999/p");
    EXPECT_EQ(parseBrokerUrl("mqtts://[2001:db8::7]").address(), "mqtts://[2001:db8::7]:8883");
    EXPECT_EQ(parseBrokerUrl("mqtt://10.0.0.7:1884").address(), "mqtt://10.0.0.7:1884");
}

TEST(BrokerCredentialsTest, AFileGivesUserAndPasswordAndItsFaultsNameOnlyTheFile) {
    TemporaryDirectory dir;
    BrokerSettings settings;
    writePrivate(dir.path() / "good.json", R"({"username": "panel", "password": "s3cr3t-word"})");
    readBrokerCredentials(dir.path() / "good.json", settings);
    EXPECT_EQ(settings.username, "panel");
    EXPECT_EQ(settings.password, "s3cr3t-word");

    writePrivate(dir.path() / "bad.json", R"({"username": "panel", "password": "s3cr3t-word)");
    writePrivate(dir.path() / "number.json", R"({"username": "panel", "password": 12345678})");
    for (const char* name : {"bad.json", "number.json", "missing.json"}) {
        SCOPED_TRACE(name);
        try {
            BrokerSettings other;
            readBrokerCredentials(dir.path() / name, other);
            FAIL() << "taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()).find("s3cr3t"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(BrokerCredentialsTest, AFileOthersMayReadOrOneOutsideItsFolderIsRefusedAndNotQuoted) {
    TemporaryDirectory dir;
    TemporaryDirectory elsewhere;
    const std::string secret = R"({"username": "panel", "password": "s3cr3t-word"})";
    writeFile(dir.path() / "open.json", secret); // the umask's 0644
    writePrivate(elsewhere.path() / "plant.json", secret);
    std::filesystem::create_symlink(elsewhere.path() / "plant.json", dir.path() / "out.json");
    writePrivate(dir.path() / "kept.json", secret);
    std::filesystem::create_symlink("kept.json", dir.path() / "beside.json");
    struct Row {
        const char* name;
        const char* says; // empty: taken
    };
    for (const Row& row :
         {Row{"open.json", "(mode 0644); make it private: chmod 600 '"},
          Row{"out.json", "it is a link that leads out of its folder"}, Row{"beside.json", ""}}) {
        SCOPED_TRACE(row.name);
        BrokerSettings settings;
        try {
            readBrokerCredentials(dir.path() / row.name, settings);
            EXPECT_STREQ(row.says, "");
            EXPECT_EQ(settings.password, "s3cr3t-word");
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(row.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(row.says), "");
            EXPECT_EQ(std::string(e.what()).find("s3cr3t"), std::string::npos) << e.what();
        }
    }
}

TEST(BrokerCredentialsTest, SystemdPassesThemInTheCredentialsDirectory) {
    TemporaryDirectory dir;
    ::unsetenv("CREDENTIALS_DIRECTORY");
    EXPECT_TRUE(systemdBrokerCredentials().empty());
    ::setenv("CREDENTIALS_DIRECTORY", dir.path().c_str(), 1);
    EXPECT_TRUE(systemdBrokerCredentials().empty()) << "no such credential passed";
    writePrivate(dir.path() / kSystemdCredentialName, R"({"username": "panel"})");
    EXPECT_EQ(systemdBrokerCredentials(), dir.path() / kSystemdCredentialName);
    // A line that names no credentials file of its own takes them.
    const testing::TempLine line;
    HeadlessEventLoop loop;
    const LinePlatform platform(line.path(), loop);
    EXPECT_EQ(lineBrokerSettings(platform, {"mqtt://127.0.0.1:1883/plant", ""}).username, "panel");
    ::unsetenv("CREDENTIALS_DIRECTORY");
}

TEST(BrokerCredentialsTest, TheEnvironmentGoesOverTheFile) {
    BrokerSettings settings;
    settings.username = "file-user";
    settings.password = "file-password";
    ::setenv("ROTAVIST_MQTT_USERNAME", "env-user", 1);
    ::setenv("ROTAVIST_MQTT_PASSWORD", "env-password", 1);
    takeBrokerCredentialsFromEnvironment(settings);
    ::unsetenv("ROTAVIST_MQTT_USERNAME");
    ::unsetenv("ROTAVIST_MQTT_PASSWORD");
    EXPECT_EQ(settings.username, "env-user");
    EXPECT_EQ(settings.password, "env-password");
}

TEST(TopicNamesTest, ReservedCharactersArePercentEncodedAndComeBack) {
    struct Case {
        const char* name;
        const char* level;
    };
    const Case cases[] = {
        {"Ch-1.intern<.angewaehlteschicht>", "Ch-1.intern<.angewaehlteschicht>"},
        {"a/b", "a%2Fb"},
        {"50%+#", "50%25%2B%23"},
        {"tab\there", "tab%09here"},
        {"Grüße", "Grüße"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeTopicLevel(c.name), c.level);
        EXPECT_EQ(decodeTopicLevel(c.level), c.name);
    }
    EXPECT_EQ(decodeTopicLevel("100%"), "100%");
    EXPECT_EQ(decodeTopicLevel("%zz%4"), "%zz%4");
}

TEST(SheetTopicsTest, AMachinesSheetsItsTimesAndTheOlderLayout) {
    const BrokerSettings settings = parseBrokerUrl("mqtt://broker/plant/hall-2");
    const auto current = sheetTopics(settings, "VRX1", SheetKind::current, "VRX1_3d");
    EXPECT_EQ(current.sheet, "plant/hall-2/machine/VRX1/sheet/VRX1_3d");
    EXPECT_EQ(current.times, "plant/hall-2/machine/VRX1/times/sheet/VRX1_3d");
    EXPECT_EQ(current.older, "plant/hall-2/sheet/VRX1_3d");
    const auto archived = sheetTopics(settings, "a/b", SheetKind::archived, "d/odd");
    EXPECT_EQ(archived.sheet, "plant/hall-2/machine/a%2Fb/archive/d%2Fodd");
    EXPECT_EQ(archived.times, "plant/hall-2/machine/a%2Fb/times/archive/d%2Fodd");
    EXPECT_EQ(archived.older, "plant/hall-2/archive/d%2Fodd");
    EXPECT_EQ(machineTimesFilter(settings, "VRX1"), "plant/hall-2/machine/VRX1/times/#");
    EXPECT_EQ(archivedTimesFilter(settings), "plant/hall-2/machine/+/times/archive/+");

    // A times topic names its sheet; other topics under the prefix name none.
    const auto times = parseTimesTopic(settings, archived.times);
    ASSERT_TRUE(times);
    EXPECT_EQ(times->kind, SheetKind::archived);
    EXPECT_EQ(times->name, "d/odd");
    EXPECT_EQ(times->sheet, archived.sheet);
    EXPECT_EQ(parseTimesTopic(settings, current.times)->sheet, current.sheet);
    for (const char* other :
         {"plant/hall-2/machine/VRX1/sheet/VRX1_3d", "plant/hall-2/machine/VRX1/times/sheet/",
          "plant/hall-2/machine/VRX1/times/var/x", "plant/hall-2/machine/VRX1/times/sheet/a/b",
          "plant/hall-3/machine/VRX1/times/sheet/VRX1_3d", "plant/hall-2/machine/VRX1"})
        EXPECT_FALSE(parseTimesTopic(settings, other)) << other;
}

TEST(SheetTopicsTest, FirstLinesAreTheTextUpToTheEndOfItsLastRow) {
    EXPECT_EQ(firstLines("a\nb\r\nc\nd", 2), "a\nb\r\n");
    EXPECT_EQ(firstLines("a\nb", 8), "a\nb");
    EXPECT_EQ(firstLines("", 8), "");
    EXPECT_EQ(firstLines("a\n", 0), "");
}

} // namespace
} // namespace rotavist::platform
