#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBackups.h"
#include "platform/system/Log.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <fcntl.h>
#include <unistd.h>

// A backup of a save of a thousand entries (the online backup into a new file, made a
// standalone file, renamed into place, the set pruned to ten) against the least a copy
// of the same store file can cost: the file system copying its bytes and syncing them
// to the disk once.
namespace {

namespace fs = std::filesystem;

// A store as a long game leaves it, committed to its file.
void Fill(bakery::PreferenceStore& store) {
    char key[32];
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(key, sizeof key, "PlayerStock%04d", i);
        store.SetInt(key, i * 7);
    }
    store.SetInt("PlayerNewGame", 1);
    store.Flush();
}

void BM_BackupSnapshotOf1000Entries(benchmark::State& state) {
    bakery::Log::SetEcho(false);
    bakery::test::TempDir folder;
    bakery::PreferenceStore store(folder.Path().string() + "/save.sqlite");
    Fill(store);
    std::time_t now = 1'800'000'000;
    bakery::SaveBackups backups(store, folder.Path().string() + "/backups", "PlayerNewGame", [&now] { return now++; });
    for (auto _ : state)
        if (!backups.Take()) state.SkipWithError("no snapshot");
    if (backups.List().size() > bakery::SaveBackups::kKept) state.SkipWithError("the set was not pruned");
}
BENCHMARK(BM_BackupSnapshotOf1000Entries)->Unit(benchmark::kMicrosecond);

void BM_BackupBaselineFileCopy(benchmark::State& state) {
    bakery::Log::SetEcho(false);
    bakery::test::TempDir folder;
    {
        bakery::PreferenceStore store(folder.Path().string() + "/save.sqlite");
        Fill(store);
    }
    const fs::path from = folder.Path().string() + "/save.sqlite";
    const fs::path to = folder.Path().string() + "/copy.sqlite";
    for (auto _ : state) {
        std::error_code ec;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        const int fd = ::open(to.c_str(), O_RDONLY);
        if (ec || fd < 0 || ::fsync(fd) != 0) state.SkipWithError("no copy");
        if (fd >= 0) ::close(fd);
    }
}
BENCHMARK(BM_BackupBaselineFileCopy)->Unit(benchmark::kMicrosecond);

} // namespace
