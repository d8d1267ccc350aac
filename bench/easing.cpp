/*
 * Measures EasingCurve::GetValue for floats and vectors over all curves together, and for floats
 * one curve at a time. DoNotOptimize keeps the compiler from dropping the unused results.
 */
#include "util/EasingCurve.h"

#include <benchmark/benchmark.h>

using Util::EASING_TYPE;
using Util::EasingCurve;

namespace {

// One GetValue per curve per iteration, over a sweep of val that crosses the cap at 1.
void BM_GetValueFloatAllCurves(benchmark::State& state) {
    float val = 0.0f;
    for (auto _ : state) {
        for (int k = 0; k < EasingCurve::kTypeCount; ++k) {
            benchmark::DoNotOptimize(EasingCurve::GetValue(0.0f, 10.0f, val, static_cast<EASING_TYPE>(k)));
        }
        // Steps of 0.013 reach about 1.209 before the reset to 0, so a sweep has 94 values, the
        // last 17 of them past 1.
        val = val >= 1.2f ? 0.0f : val + 0.013f;
    }
    // Counts single GetValue calls, so the item rate does not depend on the number of curves.
    state.SetItemsProcessed(state.iterations() * EasingCurve::kTypeCount);
}
BENCHMARK(BM_GetValueFloatAllCurves);

void BM_GetValueVectorAllCurves(benchmark::State& state) {
    const engine::Vector3 from{0.0f, -2.0f, 1.0f}, to{4.0f, 6.0f, 1.0f};
    float val = 0.0f;
    for (auto _ : state) {
        for (int k = 0; k < EasingCurve::kTypeCount; ++k) {
            benchmark::DoNotOptimize(EasingCurve::GetValue(from, to, val, static_cast<EASING_TYPE>(k)));
        }
        val = val >= 1.2f ? 0.0f : val + 0.013f;
    }
    state.SetItemsProcessed(state.iterations() * EasingCurve::kTypeCount);
}
BENCHMARK(BM_GetValueVectorAllCurves);

// Per curve, to spot a slow one.
void BM_GetValueOneCurve(benchmark::State& state) {
    const auto type = static_cast<EASING_TYPE>(state.range(0));
    state.SetLabel(EasingCurve::GetName(type));
    float val = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EasingCurve::GetValue(0.0f, 10.0f, val, type));
        val = val >= 1.2f ? 0.0f : val + 0.013f;
    }
}
// DenseRange includes its upper end, hence the minus 1.
BENCHMARK(BM_GetValueOneCurve)->DenseRange(0, EasingCurve::kTypeCount - 1);

}  // namespace
