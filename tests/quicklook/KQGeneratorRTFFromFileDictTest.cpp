/*
 * Checks the text preview of an outline at three depths. Some tests hand a dictionary straight to
 * the renderer and compare the string and its attribute runs. Others write the dictionary as a
 * file into a temporary folder, ask the generator for the RTF of that path, and run the preview
 * program as a separate process, whose output has to equal the generator's bytes. The later tests
 * turn to size: output that would outgrow its limit ends in an ellipsis line, files that expand
 * too far are refused, and a large ordinary outline comes through whole.
 */
#include "bench/BenchDocuments.h"
#include "documents/KQFileWriter.h"
#include "platform/core/base/ExpansionBudget.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "quicklook/KQGeneratorRTFFromFileDict.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "quicklook/KQQuickLookGenerator.h"
#include "tests/platform/core/keyed/KeyedArchiveBuilder.h"
#include "tests/support/Printers.h"
#include "tests/support/TestEnvironment.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Holds one title in plain and styled form, a checked top-level item with a category, and a nested
// item with a note, an image and category -1, which names no entry of the list. The title's font
// is 30 points, unlike the 16 the first test asks for, so a size carried over from the document
// would show.
Dictionary planDocument()
{
    const Dictionary bold{{NSFontAttributeName, Font::fontWithName("Helvetica Neue Bold", 30)}};
    return Dictionary{
        {"title", "Plan"},
        {"titleAttributed", AttributedString("Plan", bold)},
        {"outlineContent",
         Array{Dictionary{{"layer", 0}, {"itemText", "Buy milk"}, {"isChecked", true}, {"category", 0}},
               Dictionary{{"layer", 1}, {"itemText", "Call Bob"}, {"notesText", "after 5"},
                          {"imageAttachments", Array{QByteArray("png")}}, {"category", -1}, {"isChecked", false}}}},
        {"categories", Array{Dictionary{{"name", "Home"}}}},
    };
}

// The indent is five spaces plus nine for a level, so Call Bob at layer 1 starts after 14.
// Category 0 becomes [Home] and the check mark follows it; category -1 and the unchecked box leave
// no trace.
const QString planText = QStringLiteral(
    "\n     Plan\n\n     -  Buy milk [Home]  \u2714\n\n              \u2043  Call Bob (after 5) <Img.>\n\n");

TEST(KQGeneratorRTFFromFileDict, RendersTheOutlineLineByLine)
{
    // Red goes in, yet the loop below expects black on each run, so a renderer that painted with
    // this argument would fail here.
    const AttributedString text = KQGeneratorRTFFromFileDict::exportAsStyledText(planDocument(), 16, Color::redColor());
    EXPECT_EQ(text.string(), planText);
    for (const AttributeRun& run : text.runs()) {
        const Font* font = run.attributes.value(NSFontAttributeName).as<Font>();
        // Fatal, because the next line dereferences the font.
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->pointSize(), 16);
        EXPECT_EQ(run.attributes.value(NSForegroundColorAttributeName), Value(Color::blackColor()));
    }
    // The stored title face survives; everything else is Helvetica Neue.
    EXPECT_EQ(text.attributesAtIndex(6).value(NSFontAttributeName).as<Font>()->fontName(), "Helvetica Neue Bold");
    // Index 0 is the leading line feed and 1 to 5 are the indent, which makes index 6 above the P
    // of Plan.
    EXPECT_EQ(text.attributesAtIndex(0).value(NSFontAttributeName).as<Font>()->fontName(), "Helvetica Neue");
}

TEST(KQGeneratorRTFFromFileDict, NeighbouringTextsShareARunOnlyInTheSameStyle)
{
    // Texts in the preview's own face join the plain text around them; a
    // text in another face keeps a run of its own, however often the
    // styles alternate.
    auto styled = [](const char* text, const char* face) {
        // The stored size is 12 while the call below asks for 16, so these texts can join the
        // plain text around them only once the renderer has set their size.
        return AttributedString(QString::fromUtf8(text), Dictionary{{NSFontAttributeName, Font::fontWithName(face, 12)}});
    };
    Array items;
    // The words four and five follow each other in Courier, but the line feeds, indent and bullet
    // between them are in the preview's own face, so they still end up in separate runs. The first
    // element spells out std::pair to fix the type that the bare braces convert to.
    for (const auto& [text, face] : {std::pair{"one", "Helvetica Neue"}, {"two", "Courier"}, {"three", "Helvetica Neue"},
                                     {"four", "Courier"}, {"five", "Courier"}})
        items.append(Dictionary{{"itemText", text}, {"itemTextAttributed", styled(text, face)}});
    const AttributedString text =
        KQGeneratorRTFFromFileDict::exportAsStyledText(Dictionary{{"outlineContent", items}}, 16, Color::blackColor());
    std::vector<QString> faces;
    // Running offset of the current run, kept for the failure message.
    qint64 start = 0;
    for (const AttributeRun& run : text.runs()) {
        faces.push_back(run.attributes.value(NSFontAttributeName).as<Font>()->fontName());
        if (faces.size() > 1) {
            EXPECT_NE(faces.back(), faces[faces.size() - 2]) << "equal neighbouring runs at " << start;
        }
        start += run.length;
    }
    // Seven runs: the text up to two, two itself, the stretch holding three, four, the gap after
    // it, five, and the closing line feeds.
    EXPECT_EQ(faces, (std::vector<QString>{"Helvetica Neue", "Courier", "Helvetica Neue", "Courier", "Helvetica Neue",
                                           "Courier", "Helvetica Neue"}));
    // The list of faces does not say which word sits in which run, so the words are looked up in
    // the text as well.
    for (const char* word : {"two", "four", "five"})
        EXPECT_EQ(text.attributesAtIndex(text.string().indexOf(QLatin1String(word)))
                      .value(NSFontAttributeName).as<Font>()->fontName(), "Courier") << word;
    EXPECT_EQ(text.attributesAtIndex(text.string().indexOf(QLatin1String("three")))
                  .value(NSFontAttributeName).as<Font>()->fontName(), "Helvetica Neue");
}

// One dictionary and the whole string it renders to. The name becomes part of the test's name, so
// it has to be unique and free of spaces and punctuation.
struct LineCase {
    const char* name;
    Dictionary dict;
    // UTF-8, decoded before the comparison because some bullets lie outside ASCII.
    const char* expected;
};

class PreviewLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(PreviewLines, RenderAsExpected)
{
    EXPECT_EQ(KQGeneratorRTFFromFileDict::exportAsStyledText(GetParam().dict, 16, Color::blackColor()).string(),
              QString::fromUtf8(GetParam().expected));
}

// With five spaces plus nine a level, level 2 starts after 23 spaces, level 3 after 32 and level 6
// after 59. A negative level keeps the bare five but takes the same bullet as level 6. A missing
// layer counts as 0, a missing text leaves the bullet alone, and a category index without a
// matching entry is dropped. An attributed title that is present but empty still hides the plain
// one, which leaves just the leading line feed.
INSTANTIATE_TEST_SUITE_P(
    KQGeneratorRTFFromFileDict, PreviewLines,
    ::testing::Values(
        LineCase{"noTitle", Dictionary{{"outlineContent", Array{Dictionary{{"layer", 0}, {"itemText", "a"}}}}},
                 "\n     -  a\n\n"},
        LineCase{"emptyAttributedTitleWinsOverPlain",
                 Dictionary{{"title", "plain"}, {"titleAttributed", AttributedString()}}, "\n"},
        LineCase{"levelSix", Dictionary{{"outlineContent", Array{Dictionary{{"layer", 6}, {"itemText", "deep"}}}}},
                 "\n     "
                 "                                                      ・  deep\n\n"},
        LineCase{"negativeLevel", Dictionary{{"outlineContent", Array{Dictionary{{"layer", -2}, {"itemText", "n"}}}}},
                 "\n     ・  n\n\n"},
        LineCase{"levelsTwoAndThree",
                 Dictionary{{"outlineContent", Array{Dictionary{{"layer", 2}, {"itemText", "b"}},
                                                     Dictionary{{"layer", 3}, {"itemText", "c"}}}}},
                 "\n                       •  b\n\n                                ◦  c\n\n"},
        LineCase{"categoryOutsideTheList",
                 Dictionary{{"outlineContent", Array{Dictionary{{"itemText", "x"}, {"category", 4}}}},
                            {"categories", Array{Dictionary{{"name", "Home"}}}}},
                 "\n     -  x\n\n"},
        LineCase{"categoryWithoutCategories",
                 Dictionary{{"outlineContent", Array{Dictionary{{"itemText", "x"}, {"category", 0}}}}},
                 "\n     -  x\n\n"},
        LineCase{"missingEverything", Dictionary{{"outlineContent", Array{Dictionary{}}}}, "\n     -  \n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// KQ_PREVIEW_BINARY has to be defined by the build as a string literal, since QStringLiteral works
// on nothing else.
kqtest::ProgramRun runPreview(const QStringList& args)
{
    return kqtest::runProgram(QStringLiteral(KQ_PREVIEW_BINARY), args);
}

// Converts RTF to plain text with the external unrtf program. Without that program on the PATH the
// result is empty, so the text checks that use it need it installed.
QString unrtfText(const QByteArray& rtf)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        return {};
    QProcess p;
    p.start(unrtf, {QStringLiteral("--text"), QStringLiteral("--nopict")});
    p.write(rtf);
    // Closing takes effect after the queued bytes are written and gives unrtf its end of input;
    // without it a program reading standard input would wait for more until the timeout below.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PreviewTool : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so each one gets this initializer run
    // again and its own call for a folder.
    QString dir = kqtest::makeTemporaryFolder(QStringLiteral("preview"));
    QString write(const QString& name, const QByteArray& bytes) { return kqtest::writeFile(dir, name, bytes); }
};

TEST_F(PreviewTool, WritesTheRtfOfEveryFileForm)
{
    const Dictionary doc = planDocument();
    // The last two files come from the same writer and differ in their extension alone, so both
    // names have to lead to the same reader.
    for (const QString& path : {write("Plan.kq2doc", KQFileWriter::kq2docDataForDict(doc, QStringLiteral("<d/>")).value()),
                                write("Plan.kqdoc", KQFileWriter::kqoutlineOrKqdocDataForDict(doc).value()),
                                write("Plan.kqoutline", KQFileWriter::kqoutlineOrKqdocDataForDict(doc).value())}) {
        const kqtest::ProgramRun run = runPreview({path});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << run.out.left(80).toStdString();
        // RTF counts font sizes in half-points, so 16 points appear as 32; the title's stored 30
        // would have been 60.
        EXPECT_TRUE(run.out.contains("\\fs32"));
        EXPECT_TRUE(run.out.contains("HelveticaNeue-Bold"));
        EXPECT_EQ(KQQuickLookGenerator::generatePreviewForPath(path), run.out);

        // unrtf collapses runs of spaces, so compare the simplified text.
        const QString text = unrtfText(run.out).simplified();
        // The pattern has single spaces and no line feeds because simplified() turns each run of
        // whitespace into one space.
        EXPECT_TRUE(text.contains("Plan - Buy milk [Home]")) << text.toStdString();
        EXPECT_TRUE(text.contains("Call Bob (after 5) <Img.>")) << text.toStdString();
    }

    const QString out = dir + "/out.rtf";
    // Uses the Plan.kq2doc that the loop above left in the folder.
    ASSERT_EQ(runPreview({dir + "/Plan.kq2doc", "-o", out}).exitCode, 0);
    EXPECT_TRUE(FileSystem::readFile(out)->startsWith("{\\rtf1"));
}

// A .kq2doc's items are rendered as they are read; the older forms are read
// whole first. Both make the same preview of the same outline.
TEST_F(PreviewTool, ItemsRenderedAsTheyAreReadMakeTheWholeDocumentsPreview)
{
    Dictionary doc = planDocument();
    Array items = doc.value(QStringLiteral("outlineContent")).array();
    // Levels cycle from 0 to 3 and the new items use category 0, so the last one, at level 49 % 4
    // = 1, reads "more 49 [Home]".
    for (int i = 0; i < 50; ++i)
        items.append(Dictionary{{"layer", i % 4}, {"itemText", QStringLiteral("more %1").arg(i)}, {"category", 0}});
    doc.setObject(QStringLiteral("outlineContent"), items);
    const auto modern = KQQuickLookGenerator::generatePreviewForPath(
        write("Long.kq2doc", KQFileWriter::kq2docDataForDict(doc, QStringLiteral("<d/>")).value()));
    const auto legacy =
        KQQuickLookGenerator::generatePreviewForPath(write("Long.kqdoc", KQFileWriter::kqoutlineOrKqdocDataForDict(doc).value()));
    // Both results are dereferenced next, which is undefined for an empty optional.
    ASSERT_TRUE(modern && legacy);
    EXPECT_EQ(*modern, *legacy);
    // Two previews cut short at the same place would also be equal, so the last item is looked for
    // too.
    EXPECT_TRUE(modern->contains("more 49 [Home]"));
}

TEST_F(PreviewTool, UnreadableFilesFailWithoutOutput)
{
    const QByteArray good = KQFileWriter::kq2docDataForDict(planDocument(), std::nullopt).value();
    const QString out = dir + "/never.rtf";
    struct Case {
        QString path;
        // True where the name is accepted and the file exists but its bytes cannot be unarchived.
        // A refused name or an absent file gives some other message.
        bool logsReaderLine;
    };
    // The second case holds good bytes under an upper-case extension: the extension is matched by
    // case, and the content does not make up for it.
    const std::vector<Case> cases = {
        {write("notes.txt", "text"), false},
        {write("CAPS.KQ2DOC", good), false},
        {write("cut.kq2doc", good.left(good.size() / 2)), true},
        {write("junk.kqdoc", "junk"), true},
        {dir + "/missing.kq2doc", false},
    };
    for (const Case& c : cases) {
        const kqtest::ProgramRun run = runPreview({c.path, "-o", out});
        EXPECT_EQ(run.exitCode, 1) << c.path.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_EQ(run.err.contains("Exception while unarchiving"), c.logsReaderLine) << run.err.toStdString();
        // The cases share one output path, so a file created by an early failure would show up
        // here and in the cases after it.
        EXPECT_FALSE(FileSystem::fileExists(out));
    }
    // A call without arguments has its own exit code, 2, apart from the 1 of an unreadable file.
    EXPECT_EQ(runPreview({}).exitCode, 2);
}

// The limit is tested before an item starts, not inside it. Items begin at 1, 15, 29 and 43
// characters; 29 is below 30, so the third is rendered whole, and one ellipsis line stands for the
// other seven.
TEST(KQGeneratorRTFFromFileDict, StopsAtTheGivenLengthWithALineForTheRest)
{
    Array items;
    for (int i = 0; i < 10; ++i)
        items.append(Dictionary{{"layer", 0}, {"itemText", "abcd"}});
    const Dictionary doc{{"outlineContent", items}};
    // After the leading line feed each item's line is 14 characters: the
    // third starts below 30 characters and is the last.
    EXPECT_EQ(KQGeneratorRTFFromFileDict::exportAsStyledText(doc, 16, Color::blackColor(), 30).string(),
              QStringLiteral("\n     -  abcd\n\n     -  abcd\n\n     -  abcd\n\n     \u2026\n\n"));
    // The full text is 1 + 10 * 14 = 141 characters, so a limit of 1000 changes nothing and adds
    // no ellipsis line.
    EXPECT_EQ(KQGeneratorRTFFromFileDict::exportAsStyledText(doc, 16, Color::blackColor(), 1000).string(),
              KQGeneratorRTFFromFileDict::exportAsStyledText(doc, 16, Color::blackColor()).string());
}

// One item object listed a thousand times at level 1000: the file reads (it
// expands within its bound), but nine thousand spaces an item would make the
// preview grow far beyond the file. It stops at the file's bound instead.
TEST_F(PreviewTool, PreviewOfAnItemListedManyTimesStaysBounded)
{
    const QByteArray bytes = sharedShapes::repeatedItem(1000, 1000);
    const QString path = write("Repeated.kq2doc", bytes);
    // Worked out from the size of the file, so the expected ceiling follows the test data.
    const qint64 bound = ExpansionBudget::forDataSize(bytes.size());

    const std::optional<QByteArray> rtf = KQQuickLookGenerator::generatePreviewForPath(path);
    ASSERT_TRUE(rtf);
    // This measures RTF bytes, not characters of text. Control words and escapes take extra bytes,
    // and the second bound leaves room for them.
    EXPECT_LE(rtf->size(), 2 * bound);
    // RTF writes a character outside ASCII as a decimal code; 8230 is U+2026, the ellipsis.
    EXPECT_TRUE(rtf->contains("\\u8230")) << "the line that stands for the rest";

    const kqtest::ProgramRun run = runPreview({path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, *rtf);
}

// Files whose shared objects expand far beyond their bytes are refused as
// damaged, quickly, before anything renders them.
TEST_F(PreviewTool, FilesExpandingBeyondTheirBoundAreRefused)
{
    // The first shape is the one the test above accepts with a count of 1000; a hundred times as
    // many references push it over the bound.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Listed.kq2doc", sharedShapes::repeatedItem(100000, 1000)},
        {"SharedText.kq2doc", sharedShapes::sharedText(200, 1 << 20)},
        {"Tree.kq2doc", sharedShapes::doublingArrays(20, "documentDict")},
    };
    for (const auto& c : cases) {
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        EXPECT_FALSE(KQQuickLookGenerator::generatePreviewForPath(path)) << c.name;
        const kqtest::ProgramRun run = runPreview({path});
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.err.contains("too often")) << run.err.toStdString();
        // A refusal must not leave the start of a preview on standard output.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// An ordinary outline of 100,000 items, in both file forms, reads and
// previews whole: ordinary sharing stays far inside the bound.
TEST_F(PreviewTool, ALargeOrdinaryOutlinePreviewsWhole)
{
    // Items are numbered from zero, so finding 99999 below shows that the last one was rendered.
    const Value doc = kqGeneratedDocument(100000);
    const std::optional<QByteArray> keyed = KeyedArchiver::archivedData(doc, QStringLiteral("documentDict"));
    const std::optional<QByteArray> typed = TypedStreamArchiver::archivedDataWithRootObject(doc);
    ASSERT_TRUE(keyed && typed);
    for (const QString& path : {write("Large.kq2doc", *keyed), write("Large.kqdoc", *typed)}) {
        const std::optional<QByteArray> rtf = KQQuickLookGenerator::generatePreviewForPath(path);
        ASSERT_TRUE(rtf) << path.toStdString();
        EXPECT_TRUE(rtf->contains("Item 99999: a line of an outline"));
        // Without the ellipsis line, the length limit was not reached.
        EXPECT_FALSE(rtf->contains("\\u8230"));
    }
}

}  // namespace
