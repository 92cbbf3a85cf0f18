#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBackups.h"
#include "platform/storage/SaveFiles.h"
#include "PairedTimer.h"
#include "platform/system/Log.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// What the frame that sends the account its copy does before the network takes over:
// a consistent copy of the save, the machine's entries dropped from it (and the file
// compacted), its bytes read for the request. Paired with the half-hourly backup that
// the copy follows, which the frame pays already.
void BM_AccountCopyPreparationOf1000EntriesAgainstABackup(benchmark::State& state) {
    bakery::Log::SetEcho(false);
    bakery::test::TempDir folder;
    bakery::PreferenceStore store(folder.Path().string() + "/save.sqlite");
    Fill(store);
    store.SetString("DeviceID", "Q7W8E9R0T1Y2U3I4O5P6A7S8D9F0G1H2");
    store.SetString("PassKey", "a pass key enciphered, as stored");
    store.Flush();
    std::time_t now = 1'800'000'000;
    bakery::SaveBackups backups(store, folder.Path().string() + "/backups", "PlayerNewGame", [&now] { return now++; });
    const std::string copy = folder.Path().string() + "/upload.sqlite";
    const std::vector<std::string> machine = {"DeviceID",        "UserID",         "PassKey",
                                              "ScreenNameForID", "CurrentVersion", "SaveSync"};
    PairedTimer timer;
    size_t bytes = 0;
    for (auto _ : state) {
        timer.Game([&] {
            if (!backups.Export(copy) || !bakery::SaveFiles::DropEntries(copy, machine)) state.SkipWithError("no copy");
            std::ifstream in(copy, std::ios::binary);
            bytes = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()).size();
        });
        timer.Baseline([&] {
            if (!backups.Take()) state.SkipWithError("no snapshot");
        });
    }
    timer.Report(state);
    state.counters["copy_bytes"] = double(bytes);
}
BENCHMARK(BM_AccountCopyPreparationOf1000EntriesAgainstABackup)->Unit(benchmark::kMicrosecond);

} // namespace
