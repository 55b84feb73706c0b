/*
 * Builds and reads INI text for the player tests, working through a flat form where every entry is
 * written as "section.key=value". IniEntries turns text into that form and IniValue looks one name
 * up in it. IniWith and IniWithout start from DefaultIniEntries, replace or drop entries, and
 * Compose writes the list back as CRLF-terminated text with a section header.
 */
#include "ini_text.h"

namespace player_test {
namespace {

// Returns the "section.key" part before '='; without an '=' it returns the whole entry.
std::string EntryName(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

// A header is written only when an entry's section differs from the one before it, so entries of
// one section must be adjacent. For example, "HotKey.Escape=27" becomes
// "[HotKey]\r\nEscape=27\r\n".
std::string Compose(const std::vector<std::string>& entries) {
    std::string text;
    std::string section;
    for (const std::string& entry : entries) {
        const std::string entrySection = entry.substr(0, entry.find('.'));
        if (entrySection != section) {
            section = entrySection;
            text += "[" + section + "]\r\n";
        }
        text += entry.substr(entry.find('.') + 1) + "\r\n";
    }
    return text;
}

}  // namespace

// Lines split on '\n' with a trailing '\r' removed, and blank lines are skipped. Nothing else is
// trimmed. Lines before any header get an empty section, as in ".key=value".
std::vector<std::string> IniEntries(const std::string& text) {
    std::vector<std::string> entries;
    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else
            entries.push_back(section + "." + line);
    }
    return entries;
}

// The first matching entry wins, and the value follows the '='. For example, "vqxRecv.Port=20487"
// gives "20487". An absent key and an empty value both return "".
std::string IniValue(const std::string& text, const std::string& section, const std::string& key) {
    const std::string name = section + "." + key;
    for (const std::string& entry : IniEntries(text))
        if (EntryName(entry) == name) return entry.substr(name.size() + 1);
    return "";
}

std::vector<std::string> DefaultIniEntries() {
    return {"vqxRecv.Group=0",      "vqxRecv.Port=20487",  "vqxApp.InitX=0",        "vqxApp.InitY=0",
            "vqxApp.InitWidth=800", "vqxApp.InitHeight=600", "vqxApp.AutoScale=1",  "vqxApp.FullScreen=0",
            "vqxApp.CropTop=0",     "vqxApp.CropBottom=0", "vqxApp.CropLeft=0",     "vqxApp.CropRight=0",
            "HotKey.Escape=27",     "HotKey.Full=13"};
}

// A change naming no default entry is ignored, and the default order is kept. When two changes
// name the same entry, the later one wins.
std::string IniWith(const std::vector<std::string>& changes) {
    std::vector<std::string> entries = DefaultIniEntries();
    for (const std::string& change : changes)
        for (std::string& entry : entries)
            if (EntryName(entry) == EntryName(change)) entry = change;
    return Compose(entries);
}

// `missing` holds names in the "section.key" form, without values.
std::string IniWithout(const std::vector<std::string>& missing) {
    std::vector<std::string> entries;
    for (const std::string& entry : DefaultIniEntries()) {
        bool keep = true;
        for (const std::string& name : missing) keep = keep && EntryName(entry) != name;
        if (keep) entries.push_back(entry);
    }
    return Compose(entries);
}

}  // namespace player_test
