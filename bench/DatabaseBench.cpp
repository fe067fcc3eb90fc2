// The object database at scale: a full save, opening, loading on demand, committing a small
// change, rebuilding a lost index and, to set it against, reading the file once; each over 10,000,
// 100,000 and 300,000 small objects. Saves run with their syncs, as they do in the game; the bytes
// they hand to the system are counted at every write.
#include "persistence/CKepBlob.h"
#include "persistence/CKepDatabase.h"
#include "persistence/KepFileStream.h"
#include "persistence/KepFileSystem.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t kBlobClass = CKepBlob::kClassID;
// One object in a hundred changes.
constexpr int kChangeEvery = 100;

std::string BenchFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("corvane-bench-" + name + ".kep")).string();
}

void Fill(CKepBlob& blob, int32_t size, int value) {
    blob.Resize(size);
    std::memset(blob.Lock(), value & 0xFF, static_cast<size_t>(size));
    blob.Unlock();
}

// Objects of 44 to 143 stored bytes: most take one node of 128 bytes, some two.
void Populate(CKepDatabase& database, int objects) {
    for (int i = 0; i < objects; ++i) {
        auto* blob = new CKepBlob;
        Fill(*blob, 40 + i % 100, i);
        database.Add(blob);
    }
}

// The saved database of a size, written once per run of the program.
const std::string& SavedDatabase(int objects) {
    static std::map<int, std::string> saved;
    auto [position, added] = saved.try_emplace(objects, BenchFile("saved-" + std::to_string(objects)));
    if (added) {
        CKepDatabase database;
        Populate(database, objects);
        database.SaveAs(position->second, 48, 128);
    }
    return position->second;
}

std::string WorkingCopy(int objects) {
    const std::string path = BenchFile("work");
    std::filesystem::copy_file(SavedDatabase(objects), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

// Counts the bytes written to database files while it lives.
class WrittenBytes {
public:
    WrittenBytes()
        : m_previous(SetKepFileHook([this](const KepFileEvent& event) {
              if (event.operation == KepFileOperation::kWrite)
                  m_bytes += event.length;
              return false;
          })) {}
    ~WrittenBytes() { SetKepFileHook(std::move(m_previous)); }
    WrittenBytes(const WrittenBytes&) = delete;
    WrittenBytes& operator=(const WrittenBytes&) = delete;

    int64_t Get() const { return m_bytes; }

private:
    int64_t m_bytes = 0;
    KepFileHook m_previous;
};

void CountObjects(benchmark::State& state, int64_t objectsPerIteration) {
    state.counters["objects/s"] = benchmark::Counter(
        static_cast<double>(objectsPerIteration * state.iterations()), benchmark::Counter::kIsRate);
}

void CountWrites(benchmark::State& state, const WrittenBytes& written) {
    state.counters["written/op"] = benchmark::Counter(
        static_cast<double>(written.Get()), benchmark::Counter::kAvgIterations, benchmark::Counter::kIs1024);
}

// Every object written into a new file, synced and put in place of the old one.
void BM_FullSave(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    CKepDatabase database;
    Populate(database, objects);
    const std::string path = BenchFile("full");
    database.SaveAs(path, 48, 128);
    WrittenBytes written;
    for (auto _ : state)
        if (!database.SaveAs(path, 48, 128))
            state.SkipWithError("save failed");
    CountWrites(state, written);
    CountObjects(state, objects);
    database.Close();
    std::filesystem::remove(path);
}

void BM_OpenAndFirstLookup(benchmark::State& state) {
    const std::string& path = SavedDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CKepDatabase database;
        database.Open(path, CKepDatabase::kReadOnly);
        benchmark::DoNotOptimize(database.LoadByID(kBlobClass, 1));
    }
    CountObjects(state, state.range(0));
}

void BM_LoadAll(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string& path = SavedDatabase(objects);
    for (auto _ : state) {
        CKepDatabase database;
        database.Open(path, CKepDatabase::kReadOnly);
        for (int id = 1; id <= objects; ++id)
            benchmark::DoNotOptimize(database.LoadByID(kBlobClass, id));
    }
    CountObjects(state, objects);
}

// One object in a hundred gets new contents of one node, as the values of a running battle change,
// and the database is committed: the changed objects spread evenly over the file, or together in
// one stretch of it.
void CommitOnePercent(benchmark::State& state, int spacing) {
    const int objects = static_cast<int>(state.range(0));
    const std::string path = WorkingCopy(objects);
    CKepDatabase database;
    database.Open(path, CKepDatabase::kReadWrite);
    int round = 0;
    WrittenBytes written;
    for (auto _ : state) {
        ++round;
        for (int changed = 0; changed < objects / kChangeEvery; ++changed)
            Fill(*static_cast<CKepBlob*>(database.LoadByID(kBlobClass, 1 + changed * spacing)),
                 40 + (changed + round) % 80, round);
        if (!database.Commit())
            state.SkipWithError("commit failed");
    }
    CountWrites(state, written);
    CountObjects(state, objects / kChangeEvery);
    database.Close();
    std::filesystem::remove(path);
}

void BM_CommitOnePercent(benchmark::State& state) {
    CommitOnePercent(state, kChangeEvery);
}

void BM_CommitOnePercentTogether(benchmark::State& state) {
    CommitOnePercent(state, 1);
}

// One object in a hundred grows from one node to two, so the node area grows over the index and
// the meta data moves: the dearest commit of one percent.
void BM_CommitOnePercentGrowing(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string path = BenchFile("work");
    WrittenBytes written;
    for (auto _ : state) {
        state.PauseTiming();
        WorkingCopy(objects);
        CKepDatabase database;
        database.Open(path, CKepDatabase::kReadWrite);
        for (int id = 1; id <= objects; id += kChangeEvery)
            Fill(*static_cast<CKepBlob*>(database.LoadByID(kBlobClass, id)), 200, id);
        state.ResumeTiming();
        if (!database.Commit())
            state.SkipWithError("commit failed");
        state.PauseTiming();
        database.Close();
        state.ResumeTiming();
    }
    CountWrites(state, written);
    CountObjects(state, objects / kChangeEvery);
    std::filesystem::remove(path);
}

// Drops the file's pages from the page cache, so that the next read comes from the disk, as after
// a restart.
void ForgetCachedPages(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    ::close(descriptor);
}

// Only the rebuild is timed: opening reads the header and meta data, closing empties the tables.
void BM_RebuildIndex(benchmark::State& state, bool fromDisk) {
    const std::string& path = SavedDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto database = std::make_unique<CKepDatabase>();
        database->Open(path, CKepDatabase::kReadOnly);
        if (fromDisk)
            ForgetCachedPages(path);
        state.ResumeTiming();
        if (!database->RebuildIndex())
            state.SkipWithError("rebuild failed");
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    CountObjects(state, state.range(0));
}

// What the rebuild is measured against: reading the file from end to end in large pieces.
void BM_ReadFileOnce(benchmark::State& state, bool fromDisk) {
    const std::string& path = SavedDatabase(static_cast<int>(state.range(0)));
    std::vector<uint8_t> piece(size_t{1} << 20);
    KepFileStream file;
    file.Open(path, KepFileStream::Mode::kReadOnly);
    const int64_t size = file.GetSize();
    for (auto _ : state) {
        if (fromDisk) {
            state.PauseTiming();
            ForgetCachedPages(path);
            state.ResumeTiming();
        }
        for (int64_t at = 0; at < size; at += static_cast<int64_t>(piece.size()))
            file.ReadOnce(at, piece.data(), static_cast<size_t>(std::min<int64_t>(size - at, piece.size())));
        benchmark::DoNotOptimize(piece.data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FullSave)->Apply(Sizes);
BENCHMARK(BM_OpenAndFirstLookup)->Apply(Sizes);
BENCHMARK(BM_LoadAll)->Apply(Sizes);
BENCHMARK(BM_CommitOnePercent)->Apply(Sizes);
BENCHMARK(BM_CommitOnePercentTogether)->Apply(Sizes);
BENCHMARK(BM_CommitOnePercentGrowing)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RebuildIndex, cached, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ReadFileOnce, cached, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_RebuildIndex, from_disk, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ReadFileOnce, from_disk, true)->Apply(Sizes);
} // namespace

BENCHMARK_MAIN();
