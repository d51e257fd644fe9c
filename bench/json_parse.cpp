// Parsing an outside text of many keys (a remote configuration): the engine's parse, which indexes large
// objects while it builds them, beside the library's own tree builder on the same text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Json.h"

namespace {

std::string ManyKeys(int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += "\"key_" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    return text;
}

void BM_ParseJsonManyKeys(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Engine::ParseJson(text, "bench"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseJsonManyKeys)->Arg(1000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The same text through the library's own builder, which searches each object for every key it adds.
void BM_ParseJsonManyKeys_Baseline(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Json::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseJsonManyKeys_Baseline)->Arg(1000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
