// Following stored references to objects already loaded, as the simulation does most of its time:
// to an object of exactly the reference's class, to one of a class derived from it, and through a
// source that asks a function for the database each time.
#include "persistence/CKepDatabase.h"
#include "persistence/CKepIDPtr.h"
#include "tests/fixtures/TestObjects.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int kObjects = 1000;

CKepDatabase* g_functionDatabase = nullptr;

CKepDatabase* FunctionDatabase(const CKepDatabaseSource&) {
    return g_functionDatabase;
}

// A database of leaves of the test family and one reference of the class to each.
template <class T>
class References {
public:
    explicit References(bool throughFunction) {
        g_functionDatabase = &m_database;
        for (int i = 0; i < kObjects; ++i) {
            auto* leaf = new TestLeaf;
            m_database.Add(leaf);
            CKepIDPtr<T>& reference = m_references.emplace_back(leaf);
            if (throughFunction)
                reference.SetFunction(FunctionDatabase);
        }
    }
    ~References() { g_functionDatabase = nullptr; }
    References(const References&) = delete;
    References& operator=(const References&) = delete;

    const std::vector<CKepIDPtr<T>>& Get() const { return m_references; }

private:
    CKepDatabase m_database;
    std::vector<CKepIDPtr<T>> m_references;
};

template <class T>
void Follow(benchmark::State& state, bool throughFunction) {
    const References<T> references(throughFunction);
    for (auto _ : state)
        for (const CKepIDPtr<T>& reference : references.Get())
            benchmark::DoNotOptimize(reference.Get());
    state.counters["references/s"] =
        benchmark::Counter(static_cast<double>(kObjects * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FollowToItsOwnClass(benchmark::State& state) {
    Follow<TestLeaf>(state, false);
}
BENCHMARK(BM_FollowToItsOwnClass);

void BM_FollowToADerivedClass(benchmark::State& state) {
    Follow<TestBase>(state, false);
}
BENCHMARK(BM_FollowToADerivedClass);

void BM_FollowThroughAFunction(benchmark::State& state) {
    Follow<TestLeaf>(state, true);
}
BENCHMARK(BM_FollowThroughAFunction);
} // namespace

BENCHMARK_MAIN();
