#pragma once
// The --name=value arguments of a test or benchmark program; other arguments are left to the program.
#include <map>
#include <string>

namespace vqx::test {

class Options {
public:
    Options(int argc, const char* const* argv);
    // 0 when not given.
    int Number(const char* name) const;
    // Empty when not given.
    std::string Text(const char* name) const;

private:
    std::map<std::string, std::string> m_values;
};

}  // namespace vqx::test
