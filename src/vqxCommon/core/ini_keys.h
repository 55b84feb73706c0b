#pragma once
// The key-table engine of the configuration files: a program's file is a table of keys, each bound to one
// field of its record, read and written in table order through one ini file interface.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vqx {

// One ini file through the platform's private-profile functions.
class IniFile {
public:
    // The key's value as the platform's integer reader gives it; `missingValue` when the key is absent.
    virtual std::uint32_t ReadInt(const char16_t* section, const char16_t* key, int missingValue) = 0;
    // The key's text, or `missingText` when it is absent, into `buffer` of `size` units, cut to fit with its zero.
    virtual void ReadText(const char16_t* section, const char16_t* key, const char16_t* missingText,
                          char16_t* buffer, std::size_t size) = 0;
    // False when the text could not be written.
    virtual bool WriteText(const char16_t* section, const char16_t* key, const char16_t* value) = 0;

protected:
    ~IniFile() = default;
};

template <typename Record>
struct IniKey {
    const char16_t* section;
    const char16_t* name;
    // Integer keys: the value as written with "%d", and the store of a value read, cut to the field's width.
    std::int32_t (*integer)(const Record& record);
    void (*setInteger)(Record& record, std::int32_t value);
    // Text keys (integer is null): the field, its size in UTF-16 units, and the text of a missing key.
    char16_t* (*text)(Record& record);
    std::size_t textSize;
    const char16_t* missingText;

    bool IsText() const { return integer == nullptr; }
    const char16_t* Text(const Record& record) const { return text(const_cast<Record&>(record)); }
};

namespace ini_detail {

template <typename Member>
struct MemberOf;
template <typename Record, typename Field>
struct MemberOf<Field Record::*> {
    using RecordType = Record;
    using FieldType = Field;
};

template <auto Field>
using RecordOf = typename MemberOf<decltype(Field)>::RecordType;
template <auto Field>
using FieldOf = typename MemberOf<decltype(Field)>::FieldType;

}  // namespace ini_detail

// A key of an integer field (any width; "%d" of its value, a value read cut to its width).
template <auto Field>
constexpr IniKey<ini_detail::RecordOf<Field>> IntegerKey(const char16_t* section, const char16_t* name) {
    using Record = ini_detail::RecordOf<Field>;
    using Value = ini_detail::FieldOf<Field>;
    static_assert(std::is_integral_v<Value>, "an integer key needs an integer field");
    return {section,
            name,
            [](const Record& r) { return static_cast<std::int32_t>(r.*Field); },
            [](Record& r, std::int32_t v) { r.*Field = static_cast<Value>(v); },
            nullptr,
            0,
            nullptr};
}

// A key of a text field (a zero-terminated UTF-16 array), with the text a missing key gives.
template <auto Field>
constexpr IniKey<ini_detail::RecordOf<Field>> TextKey(const char16_t* section, const char16_t* name,
                                                      const char16_t* missingText = u"") {
    using Record = ini_detail::RecordOf<Field>;
    using Array = ini_detail::FieldOf<Field>;
    static_assert(std::is_same_v<std::remove_extent_t<Array>, char16_t>, "a text key needs a char16_t array");
    return {section, name, nullptr, nullptr, [](Record& r) -> char16_t* { return r.*Field; },
            std::extent_v<Array>, missingText};
}

// "%d" of a value, zero-terminated.
void FormatDecimal(std::int32_t value, char16_t (&text)[12]);

// Reads every key of the table in its order into `record`: a missing integer gives 0, a missing text its own.
template <typename Record, std::size_t N>
void ReadIniKeys(IniFile& file, const IniKey<Record> (&keys)[N], Record& record) {
    for (const IniKey<Record>& key : keys) {
        if (key.IsText())
            file.ReadText(key.section, key.name, key.missingText, key.text(record), key.textSize);
        else
            key.setInteger(record, static_cast<std::int32_t>(file.ReadInt(key.section, key.name, 0)));
    }
}

// Writes every key of the table in its order, one write each, integers as "%d" and texts as stored. False at
// the first write that fails (the keys after it are not written).
template <typename Record, std::size_t N>
bool WriteIniKeys(IniFile& file, const IniKey<Record> (&keys)[N], const Record& record) {
    for (const IniKey<Record>& key : keys) {
        char16_t number[12];
        const char16_t* value = number;
        if (key.IsText())
            value = key.Text(record);
        else
            FormatDecimal(key.integer(record), number);
        if (!file.WriteText(key.section, key.name, value)) return false;
    }
    return true;
}

}  // namespace vqx
