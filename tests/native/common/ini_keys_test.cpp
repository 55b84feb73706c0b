/*
 * Checks reading and writing a record through a table of ini keys against an in-memory ini file;
 * each key ties a section and key name to one field. Reading fills every field from its key, or
 * from the key's default when the key is missing, and cuts the value to the field's width. Writing
 * goes through the table in order and stops at the first failed write.
 */
#include "core/ini_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Key = std::pair<std::u16string, std::u16string>;

// An ini file in memory; a write to `failingKey` fails.
class MemoryIni final : public vqx::IniFile {
public:
    std::map<Key, std::u16string> values;
    std::vector<std::pair<Key, std::u16string>> writes;
    std::u16string failingKey;

    // A missing key gives missingValue. Present text is read with stoll and cut to 32 bits, so
    // 3000000000 survives for the unsigned field.
    std::uint32_t ReadInt(const char16_t* section, const char16_t* key, int missingValue) override {
        const auto it = values.find({section, key});
        if (it == values.end()) return static_cast<std::uint32_t>(missingValue);
        return static_cast<std::uint32_t>(std::stoll(std::string(it->second.begin(), it->second.end())));
    }
    // Copies at most size - 1 characters and always terminates, so the six-character Name field
    // keeps the five characters "overl".
    void ReadText(const char16_t* section, const char16_t* key, const char16_t* missingText, char16_t* buffer,
                  std::size_t size) override {
        const auto it = values.find({section, key});
        const std::u16string text = it != values.end() ? it->second : std::u16string(missingText);
        const std::size_t n = std::min(text.size(), size - 1);
        text.copy(buffer, n);
        buffer[n] = 0;
    }
    bool WriteText(const char16_t* section, const char16_t* key, const char16_t* value) override {
        // Only the key name is compared, in any section. A failed write is not recorded.
        if (key == failingKey) return false;
        writes.push_back({{section, key}, value});
        return true;
    }
};

struct Record {
    std::uint8_t small;
    std::uint16_t port;
    std::int32_t left;
    std::uint32_t rate;
    char16_t name[6];
    char16_t host[16];
};

// Table order is the write order checked below. Host is the only key given a default text.
constexpr vqx::IniKey<Record> kKeys[] = {
    vqx::IntegerKey<&Record::small>(u"A", u"Small"),
    vqx::TextKey<&Record::name>(u"A", u"Name"),
    vqx::IntegerKey<&Record::port>(u"B", u"Port"),
    vqx::IntegerKey<&Record::left>(u"B", u"Left"),
    vqx::TextKey<&Record::host>(u"B", u"Host", u"127.0.0.1"),
    vqx::IntegerKey<&Record::rate>(u"C", u"Rate"),
};

TEST(IniKeysTest, ReadsEachKeyIntoItsFieldCutToTheFieldsWidth) {
    MemoryIni ini;
    ini.values = {{{u"A", u"Small"}, u"257"},       {{u"A", u"Name"}, u"overlong"}, {{u"B", u"Port"}, u"70000"},
                  {{u"B", u"Left"}, u"-1920"},      {{u"C", u"Rate"}, u"3000000000"}};
    Record record{};
    vqx::ReadIniKeys(ini, kKeys, record);
    // Numbers are cut to the field's width: 257 in 8 bits is 1, and 70000 in 16 bits is 70000 -
    // 65536 = 4464.
    EXPECT_EQ(record.small, 1);
    EXPECT_EQ(std::u16string(record.name), u"overl");
    EXPECT_EQ(record.port, 4464);
    EXPECT_EQ(record.left, -1920);
    EXPECT_EQ(std::u16string(record.host), u"127.0.0.1");  // missing: its own text
    EXPECT_EQ(record.rate, 3000000000u);
}

TEST(IniKeysTest, WritesEveryKeyInTableOrderIntegersAsPercentD) {
    Record record{9, 65535, -2147483647 - 1, 3000000000u, u"cam", u"10.0.0.1"};
    MemoryIni ini;
    ASSERT_TRUE(vqx::WriteIniKeys(ini, kKeys, record));
    // Integers are written as signed 32-bit decimal, so the unsigned 3000000000 comes out as
    // 3000000000 - 4294967296 = -1294967296.
    const std::vector<std::pair<Key, std::u16string>> expected = {
        {{u"A", u"Small"}, u"9"},           {{u"A", u"Name"}, u"cam"},      {{u"B", u"Port"}, u"65535"},
        {{u"B", u"Left"}, u"-2147483648"}, {{u"B", u"Host"}, u"10.0.0.1"}, {{u"C", u"Rate"}, u"-1294967296"},
    };
    EXPECT_EQ(ini.writes, expected);
}

TEST(IniKeysTest, AFailedWriteIsReportedAndEndsTheWriting) {
    Record record{};
    MemoryIni ini;
    ini.failingKey = u"Left";
    EXPECT_FALSE(vqx::WriteIniKeys(ini, kKeys, record));
    // Small, Name and Port were written before Left failed, and nothing was written after it.
    ASSERT_EQ(ini.writes.size(), 3u);
    EXPECT_EQ(ini.writes.back().first, (Key{u"B", u"Port"}));
}

}  // namespace
