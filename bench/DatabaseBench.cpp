// The object database at scale: a full save, opening, loading on demand, committing a small
// change and rebuilding a lost index, each over many small objects.
#include "persistence/CKepBlob.h"
#include "persistence/CKepDatabase.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {
constexpr int32_t kBlobClass = CKepBlob::kClassID;

std::string BenchFile() {
    return (std::filesystem::temp_directory_path() / "corvane-bench.kep").string();
}

void Fill(CKepBlob& blob, int32_t size, int value) {
    blob.Resize(size);
    std::memset(blob.Lock(), value & 0xFF, static_cast<size_t>(size));
    blob.Unlock();
}

void WriteDatabase(const std::string& path, int objects) {
    CKepDatabase database;
    for (int i = 0; i < objects; ++i) {
        auto* blob = new CKepBlob;
        Fill(*blob, 40 + i % 100, i);
        database.Add(blob);
    }
    database.SaveAs(path, 48, 128);
}

void CountObjects(benchmark::State& state, int64_t objectsPerIteration) {
    state.counters["objects/s"] = benchmark::Counter(
        static_cast<double>(objectsPerIteration * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SaveAs(benchmark::State& state) {
    const std::string path = BenchFile();
    for (auto _ : state)
        WriteDatabase(path, static_cast<int>(state.range(0)));
    CountObjects(state, state.range(0));
    std::filesystem::remove(path);
}

void BM_OpenAndFirstLookup(benchmark::State& state) {
    const std::string path = BenchFile();
    WriteDatabase(path, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CKepDatabase database;
        database.Open(path, CKepDatabase::kReadOnly);
        benchmark::DoNotOptimize(database.LoadByID(kBlobClass, 1));
    }
    CountObjects(state, state.range(0));
    std::filesystem::remove(path);
}

void BM_LoadAll(benchmark::State& state) {
    const std::string path = BenchFile();
    const int objects = static_cast<int>(state.range(0));
    WriteDatabase(path, objects);
    for (auto _ : state) {
        CKepDatabase database;
        database.Open(path, CKepDatabase::kReadOnly);
        for (int id = 1; id <= objects; ++id)
            benchmark::DoNotOptimize(database.LoadByID(kBlobClass, id));
    }
    CountObjects(state, objects);
    std::filesystem::remove(path);
}

// Changes one object in a hundred and commits: the cost to set against a full save.
void BM_CommitOnePercent(benchmark::State& state) {
    const std::string path = BenchFile();
    const int objects = static_cast<int>(state.range(0));
    WriteDatabase(path, objects);
    CKepDatabase database;
    database.Open(path, CKepDatabase::kReadWrite);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int id = 1; id <= objects; id += 100)
            Fill(*static_cast<CKepBlob*>(database.LoadByID(kBlobClass, id)), 40 + (id + round) % 100, round);
        if (!database.Commit())
            state.SkipWithError("commit failed");
    }
    CountObjects(state, objects / 100);
    database.Close();
    std::filesystem::remove(path);
}

void BM_RebuildIndex(benchmark::State& state) {
    const std::string path = BenchFile();
    WriteDatabase(path, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CKepDatabase database;
        database.Open(path, CKepDatabase::kReadOnly);
        if (!database.RebuildIndex())
            state.SkipWithError("rebuild failed");
    }
    CountObjects(state, state.range(0));
    std::filesystem::remove(path);
}

constexpr int kObjects = 100000;
BENCHMARK(BM_SaveAs)->Arg(kObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndFirstLookup)->Arg(kObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAll)->Arg(kObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitOnePercent)->Arg(kObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildIndex)->Arg(kObjects)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
