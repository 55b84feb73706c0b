/*
 * Checks the sender's key table kConfigKeys: its twenty entries in file order, how each integer
 * key stores a value into its SenderConfig field and reads it back, which field and size each text
 * key uses, and the configuration used when no file exists. Each entry carries accessors for its
 * own field, so tests look entries up by name and work on a zeroed SenderConfig.
 */
#include "core/config_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using vqx::kConfigKeys;
using vqx::SenderConfig;

// Joins section and key name as section/name for comparison with the expected list.
std::u16string Name(const vqx::ConfigKey& key) { return key.section + std::u16string(u"/") + key.name; }

// Zeroes every byte, padding included, so fields a test does not set read 0.
SenderConfig Zeroed() {
    SenderConfig config;
    std::memset(&config, 0, sizeof config);
    return config;
}

TEST(ConfigKeysTest, ListsTheTwentyKeysInFileOrderWithTheirSections) {
    const char16_t* expected[] = {
        u"vqxDeskCap/FPS",        u"vqxDeskCap/Width",       u"vqxDeskCap/Height",  u"vqxDeskCap/Mouse",
        u"vqxDeskCap/WinTitle",   u"vqxDeskCap/WinFile",     u"vqxDeskCap/TrimT",   u"vqxDeskCap/TrimL",
        u"vqxDeskCap/TrimB",      u"vqxDeskCap/TrimR",       u"vqxDeskCap/Select",  u"vqxEncoder/Bitrate",
        u"vqxDataSend/Port",      u"vqxDataSend/IP",         u"vqxDataSend/TTL",    u"vqxDataSend/LocalIP",
        u"vqxDataSend/MulticastEnable", u"vqxDataSend/MultiIP", u"vqxUtility/NIC",  u"vqxUtility/RSW",
    };
    ASSERT_EQ(vqx::kConfigKeyCount, sizeof expected / sizeof expected[0]);
    for (std::size_t i = 0; i < vqx::kConfigKeyCount; ++i)
        EXPECT_EQ(Name(kConfigKeys[i]), expected[i]) << "key " << i;
}

// Finds an entry by key name alone; an unknown name throws, so a misspelt case fails instead of
// reading past the table.
const vqx::ConfigKey& Key(const char16_t* name) {
    for (const auto& key : kConfigKeys) {
        if (std::u16string(key.name) == name)
            return key;
    }
    throw std::runtime_error("no such key");
}

struct IntegerCase {
    const char16_t* key;
    std::int32_t read;    // what the file's decimal text gives
    std::int32_t stored;  // the field's value after the store, as written back with "%d"
};

class ConfigIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

// setInteger cuts the value to the field's width, and integer reads it back widened.
TEST_P(ConfigIntegerTest, StoresTheValueCutToTheFieldAndWritesItBack) {
    SenderConfig config = Zeroed();
    const vqx::ConfigKey& key = Key(GetParam().key);
    ASSERT_FALSE(key.IsText());
    key.setInteger(config, GetParam().read);
    EXPECT_EQ(key.integer(config), GetParam().stored);
}

// FPS, Port and TTL keep the low 16 bits (65537 gives 1, 70000 gives 4464, 65541 gives 5), Mouse
// and RSW keep the low 8 (257 gives 1, 0x10F gives 15), and Width keeps a negative value.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConfigIntegerTest,
    ::testing::Values(IntegerCase{u"FPS", 30, 30}, IntegerCase{u"FPS", 65537, 1}, IntegerCase{u"Port", 70000, 4464},
                      IntegerCase{u"TTL", 65536 + 5, 5}, IntegerCase{u"Mouse", 257, 1}, IntegerCase{u"RSW", 0x10F, 15},
                      IntegerCase{u"Width", -5, -5}, IntegerCase{u"TrimR", 1920, 1920},
                      // A bit rate above 2^31 goes out as a negative "%d" text and comes back unchanged.
                      IntegerCase{u"Bitrate", -1294967296, -1294967296}, IntegerCase{u"Select", 7, 7},
                      IntegerCase{u"MulticastEnable", 1, 1}));

TEST(ConfigKeysTest, TextKeysReadAsMuchAsTheirFieldHolds) {
    SenderConfig config = Zeroed();
    struct Text {
        const char16_t* key;
        std::size_t size;
        char16_t* field;
        const char16_t* missing;
    } texts[] = {
        {u"WinTitle", 513, config.WinTitle, u""}, {u"WinFile", 260, config.WinFile, u""},
        {u"IP", 16, config.IP, u""},              {u"LocalIP", 16, config.LocalIP, u"127.0.0.1"},
        {u"MultiIP", 16, config.MultiIP, u""},    {u"NIC", 129, config.NIC, u""},
    };
    for (const Text& t : texts) {
        const vqx::ConfigKey& key = Key(t.key);
        ASSERT_TRUE(key.IsText());
        // textSize must equal the field's capacity in units; on failure the first three units of
        // the key name identify the case.
        EXPECT_EQ(key.textSize, t.size) << std::string(t.key, t.key + 3);
        // The accessor must point into config itself, not at a copy.
        EXPECT_EQ(key.text(config), t.field);
        EXPECT_EQ(std::u16string(key.missingText), t.missing);
    }
}

// Fall-back values; LocalIP is empty here even though its key's missing text is 127.0.0.1.
TEST(ConfigKeysTest, AMissingFileGivesTheFallBackValues) {
    const SenderConfig c = vqx::MissingFileConfig();
    EXPECT_EQ(c.Port, 20487);
    EXPECT_EQ(c.TTL, 1);
    EXPECT_EQ(c.FPS, 15);
    EXPECT_EQ(c.Bitrate, 10000000u);
    EXPECT_EQ(c.Width, 640);
    EXPECT_EQ(c.Height, 480);
    EXPECT_EQ(c.Mouse, 1);
    EXPECT_EQ(c.Select, 0);
    EXPECT_EQ(c.MulticastEnable, 0);
    EXPECT_EQ(c.RSW, 0);
    EXPECT_EQ(c.NIC[0], 0);
    EXPECT_EQ(c.LocalIP[0], 0);
}

}  // namespace
