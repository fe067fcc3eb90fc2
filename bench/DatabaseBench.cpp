// Database write-out and on-demand loading of many small objects.
#include "persistence/CKepBlob.h"
#include "persistence/CKepDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {
std::string BenchFile() {
    return (std::filesystem::temp_directory_path() / "corvane-bench.kep").string();
}

void WriteDatabase(const std::string& path, int objects) {
    CKepDatabase database;
    for (int i = 0; i < objects; ++i) {
        auto* blob = new CKepBlob;
        blob->Resize(64 + i % 200);
        std::memset(blob->Lock(), i & 0xFF, static_cast<size_t>(blob->GetSize()));
        blob->Unlock();
        database.Add(blob);
    }
    database.SaveAs(path, 48, 128);
}

void BM_SaveAs(benchmark::State& state) {
    const std::string path = BenchFile();
    for (auto _ : state)
        WriteDatabase(path, static_cast<int>(state.range(0)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_OpenAndLoadAll(benchmark::State& state) {
    const std::string path = BenchFile();
    const int objects = static_cast<int>(state.range(0));
    WriteDatabase(path, objects);
    for (auto _ : state) {
        CKepDatabase database;
        database.Open(path, CKepDatabase::kReadOnly);
        for (int id = 1; id <= objects; ++id)
            benchmark::DoNotOptimize(database.LoadByID(CKepBlob::StaticClass().GetID(), id));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndLoadAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
