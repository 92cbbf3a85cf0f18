/*
 * Spawns a program with its standard output on a pipe, samples its CPU time and peak memory from
 * /proc while it runs, and reaps it at the end. Stop and Wait both drain the pipe, collect the
 * exit status and reset pid_ to -1, after which later calls return empty text. Take /proc readings
 * before either of them, since they need the live process number.
 */
#include "ProcessProbe.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

double ProcessProbe::MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

ProcessProbe::ProcessProbe(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> environment = env;
    // Inherited entries go after the given ones, so a lookup that takes the first match, as
    // glibc's getenv does, finds the given value of a duplicated name.
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> args, envs;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : environment) envs.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envs.push_back(nullptr);
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    // What they log is in their log files; the report stays readable.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    startedAt_ = MonotonicMs();
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envs.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The child now holds its own copy of the write end; were this one left open, Collect would
    // never see end of file.
    close(pipeFd[1]);
    out_ = pipeFd[0];
}

ProcessProbe::~ProcessProbe() {
    if (pid_ > 0) Stop();
    if (out_ >= 0) close(out_);
}

double ProcessProbe::CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces; the fields counted from after it do not.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping ") " starts at field 3, the state; 14 and 15 are user and system ticks. With 100
    // ticks a second, 250 and 50 give 3 seconds.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i == 14 || i == 15) ticks += std::atof(field.c_str());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

long ProcessProbe::PeakRssKb() const { return PeakRssKbOf(std::to_string(pid_)); }

long ProcessProbe::PeakRssKbOf(const std::string& which) {
    std::ifstream in("/proc/" + which + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double ProcessProbe::CpuShare(const ProcessProbe& probe, double seconds) {
    const double cpu0 = probe.CpuSeconds(), t0 = MonotonicMs();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu1 = probe.CpuSeconds(), t1 = MonotonicMs();
    if (cpu0 < 0 || cpu1 < 0) return -1;
    // A share of one core: 0.5 CPU seconds over 4 gives 0.125, and several busy threads can exceed
    // 1.
    return (cpu1 - cpu0) / ((t1 - t0) / 1e3);
}

std::string ProcessProbe::Collect() {
    std::string text;
    char buffer[4096];
    for (ssize_t n; out_ >= 0 && (n = read(out_, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

std::string ProcessProbe::Stop() {
    if (pid_ <= 0) return {};
    kill(pid_, SIGTERM);
    // 200 tries 10 ms apart give it about two seconds to exit before SIGKILL.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return Collect();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    return Wait();
}

std::string ProcessProbe::Wait(double* cpuSeconds) {
    if (pid_ <= 0) return {};
    // Drained before waiting: a child blocked on a full pipe would never exit.
    std::string text = Collect();
    rusage usage{};
    wait4(pid_, nullptr, 0, &usage);
    if (cpuSeconds)
        *cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    pid_ = -1;
    return text;
}

bool ProcessProbe::Ended() const {
    if (pid_ <= 0) return true;
    siginfo_t info{};
    // WNOWAIT: the exit stays for Wait, which reads the process's usage from it.
    return waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}
