// Typed-stream archiving (the ".kqdoc" form) of a generated 10,000-item
// document dictionary: archive and unarchive.
#include "bench/BenchDocuments.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/typedstream/TypedStreamParser.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {


const Value& document()
{
    static const Value d = kqGeneratedDocument(10000);
    return d;
}

void BM_TypedStreamArchive(benchmark::State& state)
{
    qsizetype size = 0;
    for (auto _ : state) {
        auto bytes = TypedStreamArchiver::archivedDataWithRootObject(document());
        if (!bytes)
            state.SkipWithError("the document did not archive");
        size = bytes ? bytes->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(size);
}

void BM_TypedStreamUnarchive(benchmark::State& state)
{
    const QByteArray bytes = TypedStreamArchiver::archivedDataWithRootObject(document()).value_or(QByteArray());
    for (auto _ : state) {
        auto value = TypedStreamUnarchiver::unarchiveObjectWithData(bytes);
        if (!value)
            state.SkipWithError("the archive did not read back");
        benchmark::DoNotOptimize(value);
    }
    state.counters["bytes"] = double(bytes.size());
    // What the reader's tables hold for this stream, read once outside the
    // timed loop: the work per iteration is in proportion to these.
    if (const auto contents = typedstream::TypedStreamParser::parse(bytes, nullptr)) {
        state.counters["entries"] = double(contents->entries.size());
        state.counters["groups"] = double(contents->groups.size());
        state.counters["values"] = double(contents->values.size());
    }
}

}  // namespace

BENCHMARK(BM_TypedStreamArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedStreamUnarchive)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
