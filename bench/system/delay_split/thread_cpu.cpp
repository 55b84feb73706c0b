/*
 * Takes snapshots of the CPU time (kernel plus user) of each thread in the current process, and
 * sums how much it grew between two snapshots. The sum covers either one thread or every thread
 * outside an exclusion list. Threads are matched across the two snapshots by id.
 */
#include "thread_cpu.h"

#include <tlhelp32.h>

#include <algorithm>

namespace delay_split {

namespace {

std::uint64_t FileTimeValue(const FILETIME& t) {
    // Joins the two 32-bit halves into one 100 ns count.
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

std::uint64_t TimeOf(const std::vector<ThreadCpu>& threads, DWORD id) {
    for (const ThreadCpu& t : threads)
        if (t.id == id) return t.time;
    // Gives 0 for a thread missing from the earlier snapshot, so a thread that started between the
    // snapshots counts its whole time.
    return 0;
}

}  // namespace

std::vector<ThreadCpu> ThreadCpuTimes() {
    std::vector<ThreadCpu> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return threads;
    const DWORD process = GetCurrentProcessId();
    THREADENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        // The snapshot lists the threads of every process, so only this process's threads are
        // kept.
        if (entry.th32OwnerProcessID != process) continue;
        HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        // Threads that cannot be opened, for example because they have already exited, are left
        // out of the snapshot.
        if (!thread) continue;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user))
            threads.push_back({entry.th32ThreadID, FileTimeValue(kernel) + FileTimeValue(user)});
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return threads;
}

std::uint64_t CpuBetween(const std::vector<ThreadCpu>& before, const std::vector<ThreadCpu>& after, DWORD id,
                         const std::vector<DWORD>& except) {
    std::uint64_t used = 0;
    for (const ThreadCpu& t : after) {
        // With a nonzero id, only that thread is counted. With id 0, every thread not listed in
        // except is counted.
        if (id != 0 ? t.id != id : std::find(except.begin(), except.end(), t.id) != except.end()) continue;
        const std::uint64_t start = TimeOf(before, t.id);
        // A time that did not grow adds nothing, which keeps the unsigned subtraction from
        // wrapping.
        if (t.time > start) used += t.time - start;
    }
    return used;
}

}  // namespace delay_split
