#include "PlayMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ProcessProbe.h"
#include "TextFigures.h"

namespace fs = std::filesystem;

namespace {

// Resident memory of a live process by kind, in MB.
struct MemoryParts {
    double total = 0;
    double heap = 0;      // malloc's heap and anonymous maps: pixels, archives, game objects
    double libraries = 0; // shared objects: code and their data
    double shared = 0;    // shared memory: the window's picture the X server reads
    double files = 0;     // other mapped files: fonts, locales, the program itself
    double other = 0;     // stacks, the kernel's pages
};

// From /proc/PID/smaps: each mapping's header names what it maps, its "Rss:" line
// says how much of it is in memory.
MemoryParts ReadMemoryParts(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    MemoryParts parts;
    double* bucket = &parts.other;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            double kb = 0;
            fields >> kb;
            *bucket += kb / 1024;
            parts.total += kb / 1024;
            continue;
        }
        if (first.empty() || first.back() == ':') continue;
        // A header: range, permissions, offset, device, inode, then the name if any.
        std::string skip, name;
        fields >> skip >> skip >> skip >> skip;
        std::getline(fields >> std::ws, name);
        if (name.empty() || name == "[heap]" || name.rfind("[anon", 0) == 0) bucket = &parts.heap;
        else if (name.find(".so") != std::string::npos) bucket = &parts.libraries;
        else if (name.rfind("/SYSV", 0) == 0 || name.rfind("/dev/shm", 0) == 0 || name.rfind("/memfd:", 0) == 0 ||
                 name.rfind("/dev/dri", 0) == 0)
            bucket = &parts.shared;
        else if (name[0] == '/') bucket = &parts.files;
        else bucket = &parts.other;
    }
    return parts;
}

struct Played {
    bool ended = false; // the bot played to the end and the game said what it held
    bool software = false;
    double peakMb = 0, texturesMb = 0, textMb = 0;
    double presents = 0, frames = 0, playSeconds = 0;
    double playCpuSeconds = 0; // from the main scene's first showing to the end
    double loadedMb = 0;       // resident when the main scene first showed
    std::vector<double> rssMb; // sampled during play, evenly in time
    MemoryParts highest;       // the sample that held the most: the game's closing frees some first
    std::string summary;       // the bot's own line
};

Played Play(const PlayMemoryOptions& o, const std::string& variant) {
    const fs::path dir = fs::temp_directory_path() / ("bakery-play-bench-" + std::to_string(getpid()) + "-" + variant);
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    std::ofstream(dir / "config" / "settings.json") << "{\"textureVariant\": \"" << variant << "\"}\n";
    const std::string log = (dir / "bakery.log").string();
    char minutes[32];
    std::snprintf(minutes, sizeof minutes, "%g", o.minutes);
    ProcessProbe p({o.game, "--data-dir", dir.string(), "--autoplay", minutes, "--seed", std::to_string(o.seed)});
    Played r;
    double playFrom = 0, cpuFrom = 0;
    // The process's own high-water mark, read while it lives: it only rises, so
    // the last reading misses at most the closing half second, when it frees.
    long peakKb = 0;
    while (p.Started() && !p.Ended()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        peakKb = std::max(peakKb, p.PeakRssKb());
        const MemoryParts parts = ReadMemoryParts(p.Pid());
        if (parts.total <= 0) continue;
        if (parts.total > r.highest.total) r.highest = parts;
        if (playFrom > 0) {
            r.rssMb.push_back(parts.total);
        } else if (ReadText(log).find("Scene Main first shown") != std::string::npos) {
            playFrom = ProcessProbe::MonotonicMs();
            cpuFrom = p.CpuSeconds();
            r.loadedMb = parts.total;
        }
    }
    double cpu = 0;
    const std::string out = p.Wait(&cpu);
    r.playSeconds = playFrom > 0 ? (ProcessProbe::MonotonicMs() - playFrom) / 1e3 : 0;
    r.playCpuSeconds = playFrom > 0 ? cpu - cpuFrom : 0;
    r.peakMb = double(peakKb) / 1024;
    const std::string text = ReadText(log);
    const std::string ended = "Autoplay in the window ended: ";
    if (const auto at = text.find(ended); at != std::string::npos) {
        const std::string line = text.substr(at, text.find('\n', at) - at);
        r.presents = NumberAfter(line, ended);
        r.frames = NumberAfter(line, " of ");
        r.texturesMb = NumberAfter(line, "textures held ") / (1024 * 1024);
        r.textMb = NumberAfter(line, " bytes, ") / (1024 * 1024);
        r.ended = r.frames > 0;
    }
    r.software = text.find("Drawing with the software renderer") != std::string::npos;
    if (const auto at = out.find("autoplay: "); at != std::string::npos)
        r.summary = out.substr(at, out.find('\n', at) - at);
    fs::remove_all(dir);
    return r;
}

// The minimal program presenting at `rate` frames a second: what a window that
// shows that many pictures costs before any game is in it.
struct MinimalRun {
    double peakMb = 0, cpuMsPerPresent = 0;
};

MinimalRun MinimalAt(const PlayMemoryOptions& o, double rate, bool software) {
    std::vector<std::string> args{o.minimal, "--seconds", std::to_string(o.baselineSeconds), "--rate",
                                  std::to_string(std::max(rate, 1.0))};
    if (software) args.push_back("--software");
    ProcessProbe p(args);
    double cpu = 0;
    const std::string out = p.Wait(&cpu);
    const double frames = NumberAfter(out, "frames=");
    return {NumberAfter(out, "peak_rss_kb=") / 1024, frames > 0 ? cpu * 1e3 / frames : 0};
}

void Print(const char* variant, const Played& r, const MinimalRun& minimal, double rate) {
    const double minimalMb = minimal.peakMb;
    const double aboveMinimal = r.peakMb - minimalMb;
    std::printf("  %s  peak %.1f MB = %.2fx minimal (%.1f MB presenting %.0f/s); textures held %.1f MB "
                "(%.1f MB of them text); peak - minimal = %.1f MB = %.2fx textures\n",
                variant, r.peakMb, minimalMb > 0 ? r.peakMb / minimalMb : 0, minimalMb, rate, r.texturesMb, r.textMb,
                aboveMinimal, r.texturesMb > 0 ? aboveMinimal / r.texturesMb : 0);
    std::printf("      %.0f of %.0f frames presented in %.0f s of play; resident after loading %.1f MB", r.presents,
                r.frames, r.playSeconds, r.loadedMb);
    const size_t n = r.rssMb.size();
    if (n >= 4)
        std::printf(", at a quarter of play %.1f, half %.1f, three quarters %.1f, last sample %.1f MB", r.rssMb[n / 4],
                    r.rssMb[n / 2], r.rssMb[3 * n / 4], r.rssMb[n - 1]);
    std::printf("\n      at the highest sample (%.1f MB): heap and anonymous %.1f MB, libraries %.1f MB, shared memory "
                "%.1f MB, files %.1f MB, other %.1f MB\n",
                r.highest.total, r.highest.heap, r.highest.libraries, r.highest.shared, r.highest.files,
                r.highest.other);
    std::printf("      %s\n", r.summary.empty() ? "the bot said nothing" : r.summary.c_str());
    const double perPresent = r.presents > 0 ? r.playCpuSeconds * 1e3 / r.presents : 0;
    std::printf(
        "      bot busy frame: %.2f ms CPU per present = %.1fx the minimal program's %.3f ms at the same rate\n",
        perPresent, minimal.cpuMsPerPresent > 0 ? perPresent / minimal.cpuMsPerPresent : 0, minimal.cpuMsPerPresent);
}

} // namespace

bool ReportPlayMemory(const PlayMemoryOptions& o) {
    constexpr double kBoundMb = 150;
    std::printf("%g minutes of the bot's play in the window (seed %llu), peak resident memory\n", o.minutes,
                (unsigned long long)o.seed);
    bool ok = true;
    double peak2x = 0, peak4x = 0;
    for (const char* variant : {"2x", "4x"}) {
        const Played r = Play(o, variant);
        if (!r.ended) {
            std::printf("  %s  the game did not finish its play (%s)\n", variant,
                        r.summary.empty() ? "no summary" : r.summary.c_str());
            ok = false;
            continue;
        }
        // The pace of play: what the game presented per second of it.
        const double rate = r.playSeconds > 0 ? r.presents / r.playSeconds : 60;
        Print(variant, r, MinimalAt(o, rate, r.software), rate);
        (variant[0] == '2' ? peak2x : peak4x) = r.peakMb;
    }
    if (peak2x > 0 && peak4x > 0) std::printf("  4x / 2x peak %.2fx\n", peak4x / peak2x);
    if (peak2x > 0)
        std::printf("  2x peak %.1f MB: %s the bound of %.0f MB\n", peak2x, peak2x < kBoundMb ? "below" : "ABOVE",
                    kBoundMb);
    return ok && peak2x > 0 && peak2x < kBoundMb;
}
