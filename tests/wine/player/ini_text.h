// Ini files as the tests write and read them.
#ifndef VQX_TEST_PLAYER_INI_TEXT_H
#define VQX_TEST_PLAYER_INI_TEXT_H

#include <string>
#include <vector>

namespace player_test {

// Every key line of an ini text as "section.key=value", in file order (blank lines left out).
std::vector<std::string> IniEntries(const std::string& text);

// The value of one key; empty when it is missing.
std::string IniValue(const std::string& text, const std::string& section, const std::string& key);

// The fourteen keys of a new file with these values changed ("section.key=value" each), in file order.
std::string IniWith(const std::vector<std::string>& changes);

// The same without the named keys ("section.key" each).
std::string IniWithout(const std::vector<std::string>& missing);

// The entries of a file written with the defaults.
std::vector<std::string> DefaultIniEntries();

}  // namespace player_test

#endif
