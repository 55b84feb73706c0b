#pragma once
// A helper program started by a test, with its stdout read line by line and its stdin held open: the
// helper ends when the object goes (its stdin closes), or is ended then.
#include <windows.h>

#include <string>
#include <vector>

namespace render_test {

class HelperProcess {
public:
    // Starts `commandLine` and reads its output up to the line "ready" (at most `seconds`).
    HelperProcess(const std::wstring& commandLine, int seconds = 20);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    bool Ready() const { return m_ready; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    DWORD ProcessId() const { return m_process.dwProcessId; }
    HANDLE Process() const { return m_process.hProcess; }

private:
    PROCESS_INFORMATION m_process = {};
    HANDLE m_input = nullptr;
    HANDLE m_output = nullptr;
    std::vector<std::string> m_lines;
    bool m_ready = false;
};

}  // namespace render_test
