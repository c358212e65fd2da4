// Typed-stream archiving (the ".kqdoc" form) of a generated 10,000-item
// document dictionary: archive and unarchive.
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

AttributedString styled(const QString& text, double size)
{
    AttributedString s(text);
    s.addAttribute(NSFontAttributeName, Value(Font::fontWithName(QStringLiteral("Helvetica Neue"), size)),
                   Range{0, text.size()});
    s.addAttribute(NSForegroundColorAttributeName, Value(Color::blackColor()), Range{0, text.size()});
    return s;
}

Value documentDictionary(int items)
{
    Array content;
    content.reserve(items);
    for (int i = 0; i < items; ++i) {
        const QString text = QStringLiteral("Item %1: a line of an outline with a few words").arg(i);
        const QString note = i % 4 == 0 ? QStringLiteral("A note for item %1").arg(i) : QString();
        content.append(Dictionary{{"index", Value::int32(i)},
                                  {"layer", Value::int32(i % 5)},
                                  {"itemText", text},
                                  {"itemTextAttributed", Value(styled(text, 14))},
                                  {"notesText", note},
                                  {"notesTextAttributed", Value(styled(note, 12))},
                                  {"category", Value::int32(i % 11 - 1)},
                                  {"isChecked", Value::boolean(i % 3 == 0)},
                                  {"subitemsHidden", Value::boolean(false)},
                                  {"itemGroupLocked", Value::boolean(false)},
                                  {"imageAttachments", Array{}},
                                  {"imageAttachmentTypes", Array{}},
                                  {"imageAttachmentScales", Array{}}});
    }
    return Value(Dictionary{
        {"createdWithVersion", Value::uint32(300)},
        {"containsAttributedStrings", Value::boolean(true)},
        {"title", "Benchmark"},
        {"titleAttributed", Value(styled(QStringLiteral("Benchmark"), 18))},
        {"outlineContent", content},
        {"quickStats", Array{"items", "words"}},
        {"quickStatsData", Dictionary{{"time", Value::int32(0)}}},
        {"showCheckboxes", Value::boolean(true)},
        {"enableGuidelines", Value::boolean(false)},
        {"docWindowAttributes", Dictionary{}},
        {"theme", Value::uint32(0)},
        {"opmlExportAttributes", Dictionary{{"path", ""}, {"noteOption", Value::int8(0)}}},
        {"pdfExportAttributes", Dictionary{{"path", ""}, {"includeFolded", Value::boolean(false)}}},
    });
}

const Value& document()
{
    static const Value d = documentDictionary(10000);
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
}

}  // namespace

BENCHMARK(BM_TypedStreamArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedStreamUnarchive)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
