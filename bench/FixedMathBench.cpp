// The fixed-point operations and the random generator that movement, combat and planning call in
// their inner loops, each over a spread of inputs so that nothing folds to a constant.
#include "foundation/CKepFloat.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {
constexpr size_t kInputCount = 4096;

// Raw values spread over -limit..limit, never 0 so that divisions divide.
std::vector<CKepFloat> Inputs(int32_t limit, uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int32_t> spread(-limit, limit);
    std::vector<CKepFloat> values(kInputCount);
    for (CKepFloat& value : values) {
        const int32_t raw = spread(generator);
        value = CKepFloat::FromRaw(raw == 0 ? 1 : raw);
    }
    return values;
}

void CountOperations(benchmark::State& state, size_t operationsPerIteration) {
    state.counters["ops/s"] = benchmark::Counter(
        static_cast<double>(operationsPerIteration * state.iterations()), benchmark::Counter::kIsRate);
}

// Runs the operation over every pair of inputs once per iteration.
template <class Operation>
void RunBinary(benchmark::State& state, int32_t limit, Operation operation) {
    const std::vector<CKepFloat> first = Inputs(limit, 1);
    const std::vector<CKepFloat> second = Inputs(limit, 2);
    for (auto _ : state)
        for (size_t i = 0; i < kInputCount; ++i)
            benchmark::DoNotOptimize(operation(first[i], second[i]));
    CountOperations(state, kInputCount);
}

// Positions up to 5000.0 in either direction, the scale of a map.
constexpr int32_t kMapRange = 5000 << CKepFloat::kFractionBits;

void BM_Multiply(benchmark::State& state) {
    RunBinary(state, kMapRange, [](CKepFloat a, CKepFloat b) { return a * b; });
}

void BM_Divide(benchmark::State& state) {
    RunBinary(state, kMapRange, [](CKepFloat a, CKepFloat b) { return a / b; });
}

void BM_FixedSin(benchmark::State& state) {
    RunBinary(state, kMapRange, [](CKepFloat angle, CKepFloat) { return FixedSin(angle); });
}

void BM_FixedAtan2(benchmark::State& state) {
    RunBinary(state, kMapRange, [](CKepFloat y, CKepFloat x) { return FixedAtan2(y, x); });
}

void BM_IntSqrt(benchmark::State& state) {
    RunBinary(state, INT32_MAX, [](CKepFloat n, CKepFloat) { return IntSqrt(n.GetRaw() & INT32_MAX); });
}

void BM_FixedHypot(benchmark::State& state) {
    RunBinary(state, kMapRange, [](CKepFloat u, CKepFloat v) { return FixedHypot(u, v); });
}

void BM_RandomNext(benchmark::State& state) {
    KSRandom::Seed(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(KSRandom::Next());
    CountOperations(state, 1);
}
} // namespace

BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_FixedSin);
BENCHMARK(BM_FixedAtan2);
BENCHMARK(BM_IntSqrt);
BENCHMARK(BM_FixedHypot);
BENCHMARK(BM_RandomNext);

BENCHMARK_MAIN();
