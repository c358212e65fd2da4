// Keyed archiving of generated document dictionaries (10,000 and 100,000
// items): archive, unarchive, and libplist's own parse of the same bytes and
// write of the same object tree as the floors. Each benchmark also reports the peak resident memory one run
// adds ("peak_MiB"), measured by resetting the kernel's high-water mark.
#include "bench/BenchDocuments.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/keyed/KeyedUnarchiver.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <malloc.h>
#include <plist/plist.h>

#include <functional>
#include <map>

using namespace platform;

namespace {

long statusKiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Peak resident memory added by one call, in MiB.
double peakMiBOf(const std::function<void()>& run)
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");  // resets the high-water mark to the current size
    clear.close();
    const long before = statusKiB("VmRSS:");
    run();
    const long peak = statusKiB("VmHWM:");
    return double(std::max(0L, peak - before)) / 1024.0;
}


struct Fixture {
    Value document;
    QByteArray bytes;
};

const Fixture& fixture(int items)
{
    static std::map<int, Fixture> fixtures;
    auto it = fixtures.find(items);
    if (it == fixtures.end()) {
        Fixture f;
        f.document = kqGeneratedDocument(items);
        f.bytes = KeyedArchiver::archivedData(f.document, QStringLiteral("documentDict")).value_or(QByteArray());
        it = fixtures.emplace(items, std::move(f)).first;
    }
    return it->second;
}

void BM_KeyedArchive(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        auto bytes = KeyedArchiver::archivedData(f.document, QStringLiteral("documentDict"));
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(f.bytes.size());
    state.counters["peak_MiB"] = peakMiBOf([&] {
        auto bytes = KeyedArchiver::archivedData(f.document, QStringLiteral("documentDict"));
        benchmark::DoNotOptimize(bytes);
    });
}

void BM_KeyedUnarchive(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        auto value = KeyedUnarchiver::unarchivedObject(f.bytes, QStringLiteral("documentDict"));
        if (!value)
            state.SkipWithError("the archive did not read back");
        benchmark::DoNotOptimize(value);
    }
    state.counters["bytes"] = double(f.bytes.size());
    state.counters["peak_MiB"] = peakMiBOf([&] {
        auto value = KeyedUnarchiver::unarchivedObject(f.bytes, QStringLiteral("documentDict"));
        benchmark::DoNotOptimize(value);
    });
}

// The floor of reading: libplist parsing the same bytes into its own nodes.
void BM_LibplistParse(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    auto parse = [&] {
        plist_t root = nullptr;
        plist_from_bin(f.bytes.constData(), uint32_t(f.bytes.size()), &root);
        benchmark::DoNotOptimize(root);
        return root;
    };
    for (auto _ : state) {
        plist_t root = parse();
        if (!root)
            state.SkipWithError("libplist did not read the archive");
        plist_free(root);
    }
    state.counters["bytes"] = double(f.bytes.size());
    state.counters["peak_MiB"] = peakMiBOf([&] { plist_free(parse()); });
}

// The floor of writing: libplist writing the archive's object tree (as it
// parses it from our bytes) back to binary.
void BM_LibplistWrite(benchmark::State& state)
{
    const Fixture& f = fixture(int(state.range(0)));
    plist_t root = nullptr;
    plist_from_bin(f.bytes.constData(), uint32_t(f.bytes.size()), &root);
    if (!root) {
        state.SkipWithError("libplist did not read the archive");
        return;
    }
    auto write = [&] {
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        benchmark::DoNotOptimize(bytes);
        plist_to_bin_free(bytes);
        return length;
    };
    // The peak is taken from the first timed write rather than from one
    // more: at 100,000 items a single write takes many minutes.
    uint32_t length = 0;
    double peak = 0;
    bool first = true;
    for (auto _ : state) {
        if (first) {
            peak = peakMiBOf([&] { length = write(); });
            first = false;
        } else {
            length = write();
        }
    }
    state.counters["bytes"] = double(length);
    state.counters["peak_MiB"] = peak;
    plist_free(root);
}

}  // namespace

BENCHMARK(BM_KeyedArchive)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyedUnarchive)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibplistParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// libplist's writer grows faster than quadratically on this tree (about 9 s
// at 10,000 items; one 100,000-item write took about 52 CPU-minutes), so
// the 100,000-item write runs once, not until the timer settles: filter it
// out for a quick run.
BENCHMARK(BM_LibplistWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibplistWrite)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
