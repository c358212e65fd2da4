// Opening outlines: the load of a document dictionary into a prepared
// editor (the load operation with its patching, items, transaction, rows
// and, on the virtual clock, its pauses) and the item dictionaries a save
// takes back, at 1,000, 10,000 and 100,000 items; and opening a ".kq2doc"
// file's bytes (read, patch, load) beside libplist's parse of the same
// bytes, the floor any reader of the format has to pay.

#include "bench/BenchDocuments.h"
#include "bench/BenchGuiMain.h"
#include "bench/BenchOutlines.h"
#include "documents/KQFileReader.h"
#include "documents/KQFileWriter.h"
#include "editor/KQEditorViewController.h"
#include "platform/core/base/Value.h"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <map>

namespace {

std::shared_ptr<KQEditorViewController> preparedEditor()
{
    auto editor = KQEditorViewController::make();
    editor->view();
    return editor;
}

void BM_Outline_LoadDocument(benchmark::State& state)
{
    const platform::Dictionary document = kqGeneratedOutline(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = preparedEditor();
        state.ResumeTiming();
        editor->loadEditorFromData(document);
        state.PauseTiming();
        benchmark::DoNotOptimize(editor->displayedCount());
        editor.reset();
        state.ResumeTiming();
    }
}

void BM_Outline_GetOutlineData(benchmark::State& state)
{
    auto editor = preparedEditor();
    editor->loadEditorFromData(kqGeneratedOutline(int(state.range(0))));
    for (auto _ : state) {
        platform::Array data = editor->getOutlineData();
        benchmark::DoNotOptimize(data.size());
    }
}

// The file of a saved document of that many items (texts styled, a note
// on every fourth), made once per size.
const QByteArray& kq2docBytes(int items)
{
    static std::map<int, QByteArray> files;
    auto [at, made] = files.try_emplace(items);
    if (made)
        at->second = KQFileWriter::kq2docDataForDict(kqGeneratedDocument(items).dictionary(), std::nullopt).value();
    return at->second;
}

void BM_Open_Kq2doc(benchmark::State& state)
{
    const QByteArray& bytes = kq2docBytes(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = preparedEditor();
        state.ResumeTiming();
        const std::optional<platform::Dictionary> document = KQFileReader::dictFromKq2docData(bytes);
        editor->loadEditorFromData(document.value());
        state.PauseTiming();
        benchmark::DoNotOptimize(editor->getItemCount());
        editor.reset();
        state.ResumeTiming();
    }
}

void BM_LibplistParse(benchmark::State& state)
{
    const QByteArray& bytes = kq2docBytes(int(state.range(0)));
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
}

}  // namespace

BENCHMARK(BM_Outline_LoadDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Outline_GetOutlineData)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Kq2doc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibplistParse)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return kqRunGuiBenchmarks(argc, argv);
}
