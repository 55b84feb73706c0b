/*
 * Options collects arguments of the form --name=value into a map. Text returns a value or an empty
 * string, and Number converts that text with atoi.
 */
#include "command_options.h"

#include <cstdlib>
#include <cstring>

namespace vqx::test {

Options::Options(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Arguments without the leading -- or without = are skipped; a repeated name keeps its
        // last value.
        if (std::strncmp(argument, "--", 2) != 0) continue;
        const char* equals = std::strchr(argument, '=');
        if (!equals) continue;
        // The name runs from after -- to the first =, so --a=b=c sets a to b=c.
        m_values[std::string(argument + 2, equals)] = equals + 1;
    }
}

// A missing or non-numeric option gives 0.
int Options::Number(const char* name) const { return std::atoi(Text(name).c_str()); }

std::string Options::Text(const char* name) const {
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::string() : found->second;
}

}  // namespace vqx::test
