// Preview generation for generated outlines of 1,000, 10,000 and 100,000 items.
#include "bench/BenchDocuments.h"
#include "bench/BenchMemory.h"
#include "documents/KQFileWriter.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "quicklook/KQQuickLookGenerator.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace platform;

namespace {


void BM_PreviewOfKq2doc(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.kq2doc");
    const auto data = KQFileWriter::kq2docDataForDict(kqGeneratedDocument(int(state.range(0))).dictionary(), std::nullopt);
    if (!data || !FileSystem::writeFileAtomically(path, *data)) {
        state.SkipWithError("the outline could not be written");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto rtf = KQQuickLookGenerator::generatePreviewForPath(path);
        bytes = rtf ? rtf->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rtf_bytes"] = double(bytes);
    state.counters["peak_MiB"] = kqPeakMemoryMiB();
}
BENCHMARK(BM_PreviewOfKq2doc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
