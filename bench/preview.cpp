// Preview generation for generated outlines of 1,000, 10,000 and 100,000 items.
//
//   bench_preview --write-outline DIR ITEMS
// writes the generated outline of ITEMS items as DIR/outline-ITEMS.kq2doc and,
// for comparing with other converters, as DIR/outline-ITEMS.opml.
#include "bench/BenchDocuments.h"
#include "bench/BenchMemory.h"
#include "documents/KQFileWriter.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "quicklook/KQQuickLookGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <benchmark/benchmark.h>

using namespace platform;

namespace {


// Generating and writing the outline happens once, before the loop. The loop starts from the path,
// so each iteration times the whole way from the stored document to its RTF. The temporary
// directory must outlive the loop; its destructor deletes the file.
void BM_PreviewOfKq2doc(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.kq2doc");
    const auto data = KQFileWriter::kq2docDataForDict(kqGeneratedDocument(int(state.range(0))).dictionary(), std::nullopt);
    // The order of the two tests matters: data is dereferenced only once it is known to hold a
    // value.
    if (!data || !FileSystem::writeFileAtomically(path, *data)) {
        state.SkipWithError("the outline could not be written");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto rtf = KQQuickLookGenerator::generatePreviewForPath(path);
        // A missing preview counts as 0 bytes, and the counter reports the size from the last
        // iteration.
        bytes = rtf ? rtf->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rtf_bytes"] = double(bytes);
    state.counters["peak_MiB"] = kqPeakMemoryMiB();
}
BENCHMARK(BM_PreviewOfKq2doc)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The outline as OPML: items nest by their layer, notes go to "_note".
QByteArray opmlOf(const Dictionary& document)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("opml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeTextElement(QStringLiteral("title"), document.value(QStringLiteral("title")).string());
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("body"));
    // Number of outline elements currently open, which is also the deepest layer the next item can
    // take.
    int open = 0;
    for (const Value& entry : document.value(QStringLiteral("outlineContent")).array()) {
        const Dictionary& item = entry.dictionary();
        // An item can sit at most one level below the item before it. For layers 0, 1, 3, 1 the
        // third item finds two elements open and is clamped to 2, a child of the second. The
        // fourth finds three open, closes two and becomes a child of the first.
        const int layer = std::min(item.value(QStringLiteral("layer")).intValue(), open);
        for (; open > layer; --open)
            xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("outline"));
        // The element stays open so that deeper items that follow are written inside it; a later
        // item or the loop after the last one closes it.
        ++open;
        // Attributes have to follow the start tag directly, before any child element is written.
        xml.writeAttribute(QStringLiteral("text"), item.value(QStringLiteral("itemText")).string());
        const QString note = item.value(QStringLiteral("notesText")).string();
        if (!note.isEmpty())
            xml.writeAttribute(QStringLiteral("_note"), note);
    }
    // Closes what the last item left open; writeEndDocument then ends the body and opml elements.
    for (; open > 0; --open)
        xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Returns the process exit code. The .opml is written only after the .kq2doc succeeded, so a
// failure there leaves the first file in place.
int writeOutline(const QString& dir, int items)
{
    const Dictionary document = kqGeneratedDocument(items).dictionary();
    const QString base = dir + QStringLiteral("/outline-%1").arg(items);
    const auto data = KQFileWriter::kq2docDataForDict(document, std::nullopt);
    if (!data || !FileSystem::writeFileAtomically(base + QStringLiteral(".kq2doc"), *data) ||
        !FileSystem::writeFileAtomically(base + QStringLiteral(".opml"), opmlOf(document)))
        return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Checked before the benchmark library sees the arguments, and no benchmark runs in this mode.
    // Any other argument count goes on to the benchmarks.
    if (argc == 4 && QByteArray(argv[1]) == "--write-outline")
        return writeOutline(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
