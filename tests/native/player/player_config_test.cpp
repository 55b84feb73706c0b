/*
 * Checks how the player's fourteen settings are read from and written to an ini file, how they
 * turn into display settings, how they are stored on save, and how a port is parsed from text.
 * MemoryIni keeps the file in a map and records every read and write in call order, so tests can
 * compare exact keys, their order and the decimal text written back. A new file gets the
 * DefaultPlayerConfig values, keys missing when reading give 0, and each field is written back cut
 * to its own width and signedness.
 */
#include "core/player_config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Key = std::pair<std::u16string, std::u16string>;

// An ini file in memory: values as the platform's integer reader would give them, and the writes in order.
class MemoryIni : public vqx::IniFile {
public:
    // Integer value for each section and key; a pair absent here reads as missing.
    std::map<Key, unsigned int> values;
    // Section and key of every ReadInt call, in call order, so the reader's key order can be
    // checked.
    std::vector<Key> reads;
    // Each written key with its text, in call order.
    std::vector<std::pair<Key, std::u16string>> writes;

    // Returns the stored value, or else missingValue converted to unsigned, so a missing key
    // yields whatever fallback the reader passed in.
    std::uint32_t ReadInt(const char16_t* section, const char16_t* key, int missingValue) override {
        reads.push_back({section, key});
        const auto it = values.find({section, key});
        return it != values.end() ? it->second : static_cast<unsigned int>(missingValue);
    }
    // Ignores the stored values and always gives the missing text, cut to size - 1 units and ended
    // with a NUL.
    void ReadText(const char16_t*, const char16_t*, const char16_t* missingText, char16_t* buffer,
                  std::size_t size) override {
        buffer[std::u16string(missingText).copy(buffer, size - 1)] = 0;
    }
    bool WriteText(const char16_t* section, const char16_t* key, const char16_t* value) override {
        writes.push_back({{section, key}, value});
        return true;
    }
};

// The digits are ASCII, so each char maps to one char16_t with the same value.
std::u16string Decimal(std::size_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}

// The fourteen keys in the order the reader and the writer both use: receiver group and port,
// window position and size, display options, crops, then the two hot keys.
const std::vector<Key> kFileOrder = {
    {u"vqxRecv", u"Group"},     {u"vqxRecv", u"Port"},     {u"vqxApp", u"InitX"},        {u"vqxApp", u"InitY"},
    {u"vqxApp", u"InitWidth"},  {u"vqxApp", u"InitHeight"}, {u"vqxApp", u"AutoScale"},   {u"vqxApp", u"FullScreen"},
    {u"vqxApp", u"CropTop"},    {u"vqxApp", u"CropBottom"}, {u"vqxApp", u"CropLeft"},    {u"vqxApp", u"CropRight"},
    {u"HotKey", u"Escape"},     {u"HotKey", u"Full"},
};

// Runs the writer against a fresh MemoryIni and returns its writes in order.
std::vector<std::pair<Key, std::u16string>> Written(const vqx::PlayerConfig& config) {
    MemoryIni ini;
    vqx::WritePlayerConfigKeys(config, ini);
    return ini.writes;
}

// The expected texts line up with kFileOrder: group 0, port 20487, an 800x600 window at 0,0,
// AutoScale 1, full screen off, no crops, and hot keys 27 and 13.
TEST(PlayerConfigFile, NewFileHoldsFourteenKeysInThreeSectionsWithTheDefaults) {
    const std::vector<std::u16string> values = {u"0", u"20487", u"0", u"0", u"800", u"600", u"1",
                                              u"0", u"0",     u"0", u"0", u"0",   u"27",  u"13"};
    const auto writes = Written(vqx::DefaultPlayerConfig());
    ASSERT_EQ(writes.size(), kFileOrder.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].first, kFileOrder[i]) << i;
        EXPECT_EQ(writes[i].second, values[i]) << i;
    }
}

TEST(PlayerConfigFile, ReadsEveryKeyInFileOrderIntoItsOwnField) {
    MemoryIni ini;
    // Key i gets the value i + 1, so each field's value shows which key it was read from.
    for (std::size_t i = 0; i < kFileOrder.size(); ++i) ini.values[kFileOrder[i]] = static_cast<unsigned>(i + 1);
    vqx::PlayerConfig config{};
    vqx::ReadPlayerConfigKeys(ini, config);
    EXPECT_EQ(ini.reads, kFileOrder);
    EXPECT_EQ(config.Group, 1);
    EXPECT_EQ(config.Port, 2);
    EXPECT_EQ(config.InitX, 3);
    EXPECT_EQ(config.InitY, 4);
    EXPECT_EQ(config.InitWidth, 5);
    EXPECT_EQ(config.InitHeight, 6);
    EXPECT_EQ(config.AutoScale, 7);
    EXPECT_EQ(config.FullScreen, 8);
    EXPECT_EQ(config.CropTop, 9);
    EXPECT_EQ(config.CropBottom, 10);
    EXPECT_EQ(config.CropLeft, 11);
    EXPECT_EQ(config.CropRight, 12);
    EXPECT_EQ(config.Escape, 13);
    EXPECT_EQ(config.Full, 14);
    // And they are written back to the same keys.
    const auto writes = Written(config);
    // Values 1 to 14 go back to the same keys as their decimal text.
    for (std::size_t i = 0; i < writes.size(); ++i) EXPECT_EQ(writes[i].second, Decimal(i + 1)) << i;
}

TEST(PlayerConfigFile, MissingKeysReadZero) {
    MemoryIni ini;
    // Only Group exists; every other field takes the 0 the reader passes as missingValue,
    // overwriting the defaults already in config.
    ini.values[{u"vqxRecv", u"Group"}] = 3;
    vqx::PlayerConfig config = vqx::DefaultPlayerConfig();
    vqx::ReadPlayerConfigKeys(ini, config);
    EXPECT_EQ(config.Group, 3);
    EXPECT_EQ(config.Port, 0);  // handed to the library as port 0
    EXPECT_EQ(config.AutoScale, 0);  // the picture is stretched
    EXPECT_EQ(config.InitWidth, 0);
    EXPECT_EQ(config.Escape, 0);
}

// One key's raw unsigned read and the text expected when it is written back.
struct ValueCase {
    const char16_t* section;
    const char16_t* key;
    unsigned int read;
    const char16_t* written;
};

class ValueRuleTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueRuleTest, ReadThenWrittenBack) {
    MemoryIni ini;
    ini.values[{GetParam().section, GetParam().key}] = GetParam().read;
    vqx::PlayerConfig config{};
    vqx::ReadPlayerConfigKeys(ini, config);
    // Only the tested key's write is compared, since every other key reads 0.
    for (const auto& write : Written(config))
        if (write.first == Key{GetParam().section, GetParam().key}) EXPECT_EQ(write.second, GetParam().written);
}

// Group and Port keep the low 16 bits unsigned, so 70000 - 65536 = 4464 and 0xFFFFFFFF gives
// 65535; InitX, InitWidth and CropLeft are signed 32-bit, so 0x80000000 is written as -2147483648.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueRuleTest,
    ::testing::Values(ValueCase{u"vqxRecv", u"Group", 70000, u"4464"},  // low 16 bits
                      ValueCase{u"vqxRecv", u"Group", 10, u"10"},
                      ValueCase{u"vqxRecv", u"Port", 65535, u"65535"},
                      ValueCase{u"vqxRecv", u"Port", 65536 + 20487, u"20487"},
                      ValueCase{u"vqxRecv", u"Port", static_cast<unsigned>(-1), u"65535"},  // unsigned 16 bits
                      ValueCase{u"vqxApp", u"InitX", static_cast<unsigned>(-1920), u"-1920"},  // signed 32 bits
                      ValueCase{u"vqxApp", u"CropLeft", 0x80000000u, u"-2147483648"},
                      ValueCase{u"vqxApp", u"InitWidth", 0x7fffffffu, u"2147483647"},
                      ValueCase{u"HotKey", u"Full", 122, u"122"}));

// DisplaySettingsAtStart puts 27 and 13 in place of hot keys read as 0 without changing config;
// DisplaySettingsAsRead copies them as they are; nonzero keys pass through even when swapped.
TEST(DisplaySettings, StartReplacesHotKeysReadAsZeroAndOpenKeepsThem) {
    vqx::PlayerConfig config{};
    config.AutoScale = 0;
    config.FullScreen = 1;
    config.CropLeft = 1;
    config.CropTop = 2;
    config.CropRight = 3;
    config.CropBottom = 4;
    const vqx::DisplaySettings atStart = vqx::DisplaySettingsAtStart(config);
    EXPECT_EQ(atStart.escapeKey, 27);
    EXPECT_EQ(atStart.fullKey, 13);
    EXPECT_EQ(atStart.autoScale, 0);
    EXPECT_EQ(atStart.fullScreen, 1);
    EXPECT_EQ(atStart.cropLeft, 1);
    EXPECT_EQ(atStart.cropTop, 2);
    EXPECT_EQ(atStart.cropRight, 3);
    EXPECT_EQ(atStart.cropBottom, 4);
    EXPECT_EQ(config.Escape, 0);  // the record keeps the 0
    const vqx::DisplaySettings opened = vqx::DisplaySettingsAsRead(config);
    EXPECT_EQ(opened.escapeKey, 0);
    EXPECT_EQ(opened.fullKey, 0);
    EXPECT_EQ(opened.cropBottom, 4);

    config.Escape = 122;
    config.Full = 27;
    EXPECT_EQ(vqx::DisplaySettingsAtStart(config).escapeKey, 122);
    EXPECT_EQ(vqx::DisplaySettingsAtStart(config).fullKey, 27);
}

TEST(DisplaySettings, NewFileSettingsAreTheInitialOnesWithTheDefaultKeys) {
    const vqx::DisplaySettings s = vqx::DisplaySettingsAtStart(vqx::DefaultPlayerConfig());
    EXPECT_EQ(s.autoScale, 1);
    EXPECT_EQ(s.fullScreen, 0);
    EXPECT_EQ(s.escapeKey, 27);
    EXPECT_EQ(s.fullKey, 13);
    EXPECT_EQ(s.cropLeft | s.cropTop | s.cropRight | s.cropBottom, 0);
}

TEST(DisplaySettings, SaveStoresWindowRectangleAndSettingsInUseButKeepsGroupAndPort) {
    vqx::PlayerConfig config{};
    config.Group = 20;
    config.Port = 4464;
    config.Escape = 0;
    // Aggregate order: autoScale, fullScreen, escapeKey, fullKey, cropLeft, cropTop, cropRight,
    // cropBottom.
    const vqx::DisplaySettings settings{0, 1, 27, 13, 5, 6, 7, 8};
    // The four numbers are the window's left, top, right and bottom: width 1912 - (-8) = 1920,
    // height 1090 - 10 = 1080.
    vqx::StoreForSave(settings, -8, 10, 1912, 1090, config);
    EXPECT_EQ(config.Group, 20);
    EXPECT_EQ(config.Port, 4464);
    EXPECT_EQ(config.InitX, -8);
    EXPECT_EQ(config.InitY, 10);
    EXPECT_EQ(config.InitWidth, 1920);
    EXPECT_EQ(config.InitHeight, 1080);
    EXPECT_EQ(config.AutoScale, 0);
    EXPECT_EQ(config.FullScreen, 1);
    EXPECT_EQ(config.Escape, 27);
    EXPECT_EQ(config.Full, 13);
    EXPECT_EQ(config.CropLeft, 5);
    EXPECT_EQ(config.CropTop, 6);
    EXPECT_EQ(config.CropRight, 7);
    EXPECT_EQ(config.CropBottom, 8);
}

struct PortCase {
    const wchar_t* text;
    std::uint16_t port;
};

class PortTextTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortTextTest, LowSixteenBitsOfTheDecimalValue) {
    // On failure the text's length is printed to tell the cases apart.
    EXPECT_EQ(vqx::PortFromText(GetParam().text), GetParam().port) << std::wstring(GetParam().text).size();
}

// Parsing skips leading spaces, stops at the first non-digit, saturates at the int limits and
// keeps the low 16 bits: -1 gives 65535, a saturated 2147483647 gives 65535 and -2147483648 gives
// 0.
INSTANTIATE_TEST_SUITE_P(Texts, PortTextTest,
                         ::testing::Values(PortCase{L"20487", 20487}, PortCase{L"70000", 4464}, PortCase{L"", 0},
                                           PortCase{L"65536", 0}, PortCase{L"0042", 42}, PortCase{L"12ab3", 12},
                                           PortCase{L"abc", 0}, PortCase{L"  8080", 8080}, PortCase{L"-1", 65535},
                                           PortCase{L"999999999999999", 65535},      // saturated at 2147483647
                                           PortCase{L"-999999999999999", 0}));     // saturated at -2147483648

}  // namespace
