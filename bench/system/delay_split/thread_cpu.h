#pragma once
// CPU time of every thread of this process, to split the sender's CPU time between its threads.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace delay_split {

struct ThreadCpu {
    DWORD id;
    std::uint64_t time;  // kernel and user time, 100 ns units
};

// The threads of this process that run now, with the CPU time each has used.
std::vector<ThreadCpu> ThreadCpuTimes();

// CPU time used between two snapshots by the thread `id`, or by all threads but those in `except` when `id` is 0;
// threads that ended between the snapshots are not counted.
std::uint64_t CpuBetween(const std::vector<ThreadCpu>& before, const std::vector<ThreadCpu>& after, DWORD id,
                         const std::vector<DWORD>& except = {});

}  // namespace delay_split
