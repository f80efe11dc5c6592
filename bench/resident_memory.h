#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// Resident memory of this process from /proc/self/status, in bytes: "VmRSS:"
// now, "VmHWM:" the highest since the last ResetPeak; -1 when unknown.
inline std::int64_t StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            std::int64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// Starts a new peak measurement: VmHWM falls back to the current VmRSS.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
