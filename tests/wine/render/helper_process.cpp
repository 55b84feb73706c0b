/*
 * Starts a helper with two anonymous pipes as its stdin and stdout, then reads its stdout until it
 * prints "ready", keeping the earlier lines. The destructor closes the helper's stdin, waits up to
 * five seconds for it to exit, and ends it if it has not.
 */
#include "helper_process.h"

namespace render_test {

HelperProcess::HelperProcess(const std::wstring& commandLine, int seconds) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    CreatePipe(&childInput, &m_input, &inherit, 0);
    CreatePipe(&m_output, &childOutput, &inherit, 0);
    // The parent's pipe ends are made non-inheritable so the child does not hold them; otherwise
    // closing m_input would never give the child end of input.
    SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(m_output, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line = commandLine;
    const BOOL started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                        &m_process);
    // The parent drops its copies of the child's ends, so ReadFile fails or reads 0 once the child
    // exits instead of waiting forever.
    CloseHandle(childInput);
    CloseHandle(childOutput);
    if (!started)
        return;
    std::string pending;
    // The deadline is checked only between reads, because each ReadFile waits until data arrives.
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    while (!m_ready && GetTickCount() < deadline) {
        char buffer[512];
        DWORD got = 0;
        if (!ReadFile(m_output, buffer, sizeof buffer, &got, nullptr) || got == 0)
            break;
        pending.append(buffer, got);
        // Only complete lines are taken. For example, the chunk "a\r\nready\nb" adds "a", sets
        // ready, and leaves "b" in pending, which is dropped.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string text = pending.substr(0, end);
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            pending.erase(0, end + 1);
            if (text == "ready")
                m_ready = true;
            else
                m_lines.push_back(text);
        }
    }
}

HelperProcess::~HelperProcess() {
    if (m_input)
        CloseHandle(m_input);
    if (m_process.hProcess) {
        // Closing m_input first lets the helper see end of input and exit within this wait.
        if (WaitForSingleObject(m_process.hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    if (m_output)
        CloseHandle(m_output);
}

}  // namespace render_test
