// Cost of reading, writing and parsing the profile store.
#include "framework/ProfileJson.h"
#include "framework/ProfileStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

// The random number in the name keeps runs from sharing a store. The folder is left to the caller,
// which removes it when its loop is done.
std::string BenchDir() {
    std::random_device rd;
    auto path = std::filesystem::temp_directory_path() /
                (std::string("zandrel-bench-") + std::to_string(rd()));
    std::filesystem::create_directories(path);
    return path.string();
}

// Builds nKeys keys shaped like autosave entries, each with two strings and two numbers. For k = 3
// the key name ends in file3.cpp, tmpPath in 3, CursorPos is 51 and LinePos is 3.
CProfileKey MakeTree(int nKeys) {
    CProfileKey root;
    for (int k = 0; k < nKeys; ++k) {
        CProfileKey& key =
            root.Create(std::string("AutoSave\\/home/user/src/file") + std::to_string(k) + ".cpp");
        key.m_values["tmpPath"] = std::string("/tmp/$Zn") + std::to_string(k);
        key.m_values["WndPos"] = std::string("0,1,-1,-1,-1,-1,10,20,810,620");
        key.m_values["CursorPos"] = k * 17;
        key.m_values["LinePos"] = k;
    }
    return root;
}

void BM_GetIntUnchangedStore(benchmark::State& state) {
    std::string strDir = BenchDir();
    CProfileStore store(strDir);
    store.Modify([&](CProfileKey& root) {
        root = MakeTree(static_cast<int>(state.range(0)));
        // Must follow the assignment above, which replaces the whole tree and would drop a
        // Settings key made before it.
        root.Create("Settings").m_values["TabSize"] = 4;
        return true;
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("Settings", "TabSize", 0));
    std::filesystem::remove_all(strDir);
}
BENCHMARK(BM_GetIntUnchangedStore)->Arg(10)->Arg(1000);

void BM_DurableWriteInt(benchmark::State& state) {
    std::string strDir = BenchDir();
    CProfileStore store(strDir);
    store.Modify([&](CProfileKey& root) {
        root = MakeTree(static_cast<int>(state.range(0)));
        return true;
    });
    std::int32_t n = 0;
    // Counting up makes each write differ from the one before, so no pass asks for the value
    // already stored.
    for (auto _ : state)
        benchmark::DoNotOptimize(store.WriteInt("Settings", "TabSize", ++n));
    std::filesystem::remove_all(strDir);
}
BENCHMARK(BM_DurableWriteInt)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ParseStore(benchmark::State& state) {
    // Tree and text are made once, outside the loop, so only the parsing is timed.
    std::string text = ProfileToJson(MakeTree(static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileFromJson(text));
    // The throughput is counted in bytes of JSON text, not in keys.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseStore)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The reverse of BM_ParseStore on a tree of the same size. It stays in memory, so no folder or
// store is needed.
void BM_WriteStoreText(benchmark::State& state) {
    CProfileKey root = MakeTree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ProfileToJson(root));
}
BENCHMARK(BM_WriteStoreText)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
