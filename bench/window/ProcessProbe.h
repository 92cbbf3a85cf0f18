#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// A program started by the window benchmark and watched from outside: its CPU
// time and peak memory from /proc, its standard output, and when it was started
// on the monotonic clock, which the programs report their milestones on.
class ProcessProbe {
public:
    // Starts `argv` with `env` added to this process's environment.
    ProcessProbe(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
    ~ProcessProbe();
    ProcessProbe(const ProcessProbe&) = delete;
    ProcessProbe& operator=(const ProcessProbe&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    double StartedAtMs() const { return startedAt_; }
    // User plus system seconds so far; negative once the process is gone.
    double CpuSeconds() const;
    long PeakRssKb() const;
    // Ends it (SIGTERM, then SIGKILL) and waits; returns what it printed.
    std::string Stop();
    // Waits for it to end by itself; returns what it printed. `cpuSeconds`, when
    // given, receives the user and system time it spent, to the end. (Its peak
    // memory is not taken from here: the kernel's count carries over the memory
    // of the process that started it from before the exec.)
    std::string Wait(double* cpuSeconds = nullptr);
    // Whether it has ended, leaving it to Wait to collect.
    bool Ended() const;

    // The peak resident memory of /proc/`which` ("self", or a process number).
    static long PeakRssKbOf(const std::string& which);
    static double MonotonicMs();
    // Seconds of CPU `probe` spends over `seconds` of real time.
    static double CpuShare(const ProcessProbe& probe, double seconds);

private:
    std::string Collect();

    pid_t pid_ = -1;
    int out_ = -1;
    double startedAt_ = 0;
};
