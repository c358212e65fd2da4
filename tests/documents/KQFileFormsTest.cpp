/*
 * Checks the two file forms of an outline dictionary: the legacy typed stream, and the modern
 * keyed archive that may carry a plain text description behind it. Dictionaries built by item and
 * fullDocument go through KQFileWriter and back through KQFileReader and must come out equal.
 * Other tests cover the description's markers, the choice of reader by extension, damaged and
 * truncated bytes, values that have no archived form, and the class of the archived root. A
 * failure shows itself as an empty optional together with a captured log line, so LogCapture is
 * cleared before lines are counted.
 */
#include "documents/KQFileReader.h"
#include "documents/KQFileWriter.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Log.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/keyed/KeyedUnarchiver.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/typedstream/TypedStreamUnarchiver.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "tests/support/Printers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <functional>

using namespace platform;

namespace {

AttributedString styled(const QString& text, const QString& fontName, double size)
{
    return AttributedString(text, Dictionary{{NSFontAttributeName, Font::fontWithName(fontName, size)},
                                             {NSForegroundColorAttributeName, Color::blackColor()}});
}

// With attributed set, the item also gets its styled texts, the group lock and the image lists;
// without it, only the plain keys remain, as in an outline that has no rich text. The check mark
// follows the index: item 0 is checked, item 1 is not.
Dictionary item(int index, int layer, const QString& text, bool attributed)
{
    Dictionary d{{"index", index}, {"layer", layer}, {"itemText", text}};
    if (attributed)
        d.set("itemTextAttributed", styled(text, "Helvetica Neue", 14));
    // An empty note is stored as a present key with an empty value, and the round trip must not
    // drop it.
    d.set("notesText", QString());
    if (attributed)
        d.set("notesTextAttributed", AttributedString());
    d.set("category", -1);
    d.set("isChecked", index % 2 == 0);
    d.set("subitemsHidden", false);
    if (attributed) {
        d.set("itemGroupLocked", false);
        d.set("imageAttachments", Array{});
        d.set("imageAttachmentTypes", Array{});
        d.set("imageAttachmentScales", Array{});
    }
    return d;
}

// Fifteen top-level keys, which the case allFifteenKeys is named after. The numbers are of
// different kinds on purpose, among them uint32, uint64, int8, float and plain int, and the
// colours come both as red-green-blue and as white, so that each has to pass through both
// archives.
Dictionary fullDocument()
{
    return Dictionary{
        {"createdWithVersion", Value::uint32(300)},
        {"containsAttributedStrings", true},
        {"title", "Plan"},
        {"titleAttributed", styled("Plan", "Helvetica Neue Bold", 18)},
        {"outlineContent", Array{item(0, 0, "Buy milk", true), item(1, 1, "Call Bob", true)}},
        {"quickStats", Array{"items", "words"}},
        {"quickStatsData", Dictionary{{"time", 12}}},
        {"categoryColors", Array{Color::colorWithDeviceRed(1, 0, 0, 1), Color::colorWithDeviceWhite(0.5, 1)}},
        {"categories", Array{Dictionary{{"name", "Home"}, {"colorId", Value::uint32(1)}}}},
        {"showCheckboxes", true},
        {"enableGuidelines", false},
        {"docWindowAttributes", Dictionary{{"width", 800.0f}, {"height", 600.0f}, {"posX", 10.5f}, {"posY", 20.0f},
                                           {"windowFloats", false}}},
        {"theme", Value::uint64(2)},
        {"opmlExportAttributes", Dictionary{{"path", ""}, {"noteOption", Value::int8(-1)}, {"includeCategories", false},
                                            {"includeCheckboxes", false}}},
        {"pdfExportAttributes", Dictionary{{"path", ""}, {"includeFolded", true}}},
    };
}

struct RoundTripCase {
    // Used as the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    Dictionary dict;
};

std::vector<RoundTripCase> roundTripCases()
{
    // The text that starts a description in the file is also legal content. As a title or inside
    // an item it lies within the archive, and a reader that cut the bytes at the first marker it
    // met would lose the rest of the outline.
    const QString marker = QStringLiteral("<PLAINTEXTDESCRIPTION_START>");
    return {
        {"allFifteenKeys", fullDocument()},
        {"someKeysOnly", Dictionary{{"title", "Imported"}, {"outlineContent", Array{item(0, 0, "a", false)}}}},
        {"plainTextsOnly",
         Dictionary{{"title", "Old"}, {"outlineContent", Array{item(0, 0, "x", false), item(1, 2, "y", false)}},
                    {"quickStats", Array{}}, {"showCheckboxes", false}}},
        {"markerInsideAnItem",
         Dictionary{{"title", marker}, {"outlineContent", Array{item(0, 0, marker + " and <PLAINTEXTDESCRIPTION_END>", true)}}}},
        {"emptyOutline", Dictionary{{"title", ""}, {"titleAttributed", AttributedString()}, {"outlineContent", Array{}},
                                    {"docWindowAttributes", Dictionary{}}}},
    };
}

class FileFormRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(FileFormRoundTrip, BothFormsReadBackEqual)
{
    const Dictionary& dict = GetParam().dict;
    // The legacy form takes no description, so one pass is enough for it.
    const auto legacy =
        KQFileReader::dictFromKqoutlineOrKqdocData(KQFileWriter::kqoutlineOrKqdocDataForDict(dict).value());
    ASSERT_TRUE(legacy.has_value());
    EXPECT_EQ(*legacy, dict);

    // The same dictionary is written without a description and with one that itself contains the
    // start marker. Neither may change what is read back.
    for (const std::optional<QString>& description :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("<outline>Plan <PLAINTEXTDESCRIPTION_START></outline>"))}) {
        const QByteArray bytes = KQFileWriter::kq2docDataForDict(dict, description).value();
        const auto modern = KQFileReader::dictFromKq2docData(bytes);
        ASSERT_TRUE(modern.has_value()) << (description ? "with" : "without") << " description";
        EXPECT_EQ(*modern, dict);
        // A stricter check than the equality above, made on one number that is stored as a float,
        // 800.0f in the full document. Cases without a window width compare two absent values
        // here.
        EXPECT_TRUE(modern->value("docWindowAttributes").dictionary().value("width").isIdenticalTo(
            dict.value("docWindowAttributes").dictionary().value("width")));
    }
}

INSTANTIATE_TEST_SUITE_P(KQFileForms, FileFormRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KQFileForms, CurrentFormEndsWithTheDescriptionBetweenItsMarkers)
{
    const QByteArray bytes = KQFileWriter::kq2docDataForDict(fullDocument(), QStringLiteral("<doc>é</doc>")).value();
    // A binary property list begins with these eight bytes, so the archive comes first and the
    // description is only appended. The é is expected as the two UTF-8 bytes c3 a9.
    EXPECT_TRUE(bytes.startsWith("bplist00"));
    EXPECT_TRUE(bytes.endsWith("<PLAINTEXTDESCRIPTION_START><doc>\xc3\xa9</doc><PLAINTEXTDESCRIPTION_END>"));
    EXPECT_EQ(KQFileReader::plaintextRepresentationFromKq2docData(bytes), QStringLiteral("<doc>é</doc>"));

    const QByteArray bare = KQFileWriter::kq2docDataForDict(fullDocument(), std::nullopt).value();
    // No description means no markers at all, not an empty pair of them.
    EXPECT_FALSE(bare.contains("PLAINTEXTDESCRIPTION"));
    EXPECT_FALSE(KQFileReader::plaintextRepresentationFromKq2docData(bare).has_value());
    // An end marker without a start marker does not make a description.
    EXPECT_FALSE(KQFileReader::plaintextRepresentationFromKq2docData(bare + "<PLAINTEXTDESCRIPTION_END>").has_value());
}

TEST(KQFileForms, DescriptionCannotHideTheArchive)
{
    // A description holding the marker texts is escaped, so the file stays readable.
    const QString hostile = QStringLiteral("<PLAINTEXTDESCRIPTION_START>x<PLAINTEXTDESCRIPTION_END>y");
    const QByteArray bytes = KQFileWriter::kq2docDataForDict(fullDocument(), hostile).value();
    // One start marker is the writer's own. A second would be the one from the description, left
    // unescaped.
    EXPECT_EQ(bytes.count("<PLAINTEXTDESCRIPTION_START>"), 1);
    EXPECT_EQ(KQFileReader::dictFromKq2docData(bytes), fullDocument());
}

class FileReaderAtUrl : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the folder is asked for anew each
    // time.
    QString dir = kqtest::makeTemporaryFolder(QStringLiteral("reader"));
    QString write(const QString& name, const QByteArray& bytes) { return kqtest::writeFile(dir, name, bytes); }
};

TEST_F(FileReaderAtUrl, ChoosesTheReaderByTheExactExtension)
{
    const Dictionary doc = fullDocument();
    const QByteArray modern = KQFileWriter::kq2docDataForDict(doc, QStringLiteral("<d/>")).value();
    const QByteArray legacy = KQFileWriter::kqoutlineOrKqdocDataForDict(doc).value();
    EXPECT_EQ(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("a.kq2doc", modern))), doc);
    EXPECT_EQ(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("b.kqdoc", legacy))), doc);
    // The space and the accented letter have to survive the way from path to URL and back to a
    // file name.
    EXPECT_EQ(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("c d é.kqoutline", legacy))), doc);

    // These three yield nothing without a log line, unlike a damaged file. A.KQ2DOC holds
    // perfectly good bytes, so only the upper case of its extension keeps it from being read.
    LogCapture::clear();
    EXPECT_FALSE(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("A.KQ2DOC", modern))));
    EXPECT_FALSE(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("notes.txt", "plain text"))));
    EXPECT_FALSE(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(dir + "/missing.kq2doc")));
    EXPECT_TRUE(LogCapture::lines().isEmpty());
}

TEST_F(FileReaderAtUrl, DamagedFilesLogTheirLineAndYieldNothing)
{
    LogCapture::clear();
    EXPECT_FALSE(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("x.kq2doc", "no archive at all"))));
    EXPECT_FALSE(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("x.kqdoc", "no archive at all"))));
    const QStringList lines = LogCapture::lines();
    // One line per failed read, in the order of the reads: index 0 belongs to the modern file,
    // index 1 to the legacy one. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Exception while unarchiving modern archive: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Exception while unarchiving legacy archive: ")) << lines[1].toStdString();

    // An archive whose root is no dictionary is no document either.
    LogCapture::clear();
    // Both archives are valid in themselves, which the assertions confirm first, so that the
    // refusal can only come from the kind of the root.
    const auto stringRoot = TypedStreamArchiver::archivedDataWithRootObject(Value("just a string"));
    ASSERT_TRUE(stringRoot.has_value());
    EXPECT_FALSE(KQFileReader::dictFromKqoutlineOrKqdocData(*stringRoot));
    // The root has to be stored under the key documentDict, the one the writer's files use, or the
    // reader would fail for a missing key instead of a wrong kind.
    const auto keyedStringRoot = KeyedArchiver::archivedData(Value("just a string"), "documentDict");
    ASSERT_TRUE(keyedStringRoot.has_value());
    EXPECT_FALSE(KQFileReader::dictFromKq2docData(*keyedStringRoot));
    EXPECT_EQ(LogCapture::lines().size(), 2);
}

// Reads every shorter prefix of each form and expects an empty result with exactly one log line.
// The untouched bytes are read last to show that they were good and that only the cutting made the
// others fail.
TEST(KQFileForms, EveryTruncatedFileFailsCleanlyWithItsLogLine)
{
    struct Form {
        const char* name;
        QByteArray bytes;
        // Lets the readers of both forms stand in one table and share the loop.
        std::function<std::optional<Dictionary>(const QByteArray&)> read;
        const char* logLine;
    };
    const std::vector<Form> forms = {
        {"legacy", KQFileWriter::kqoutlineOrKqdocDataForDict(fullDocument()).value(),
         KQFileReader::dictFromKqoutlineOrKqdocData, "Exception while unarchiving legacy archive: "},
        // Without a description: a cut inside one still leaves the whole
        // archive before its marker, which reads.
        {"modern", KQFileWriter::kq2docDataForDict(fullDocument(), std::nullopt).value(),
         KQFileReader::dictFromKq2docData, "Exception while unarchiving modern archive: "},
    };
    for (const Form& form : forms) {
        // Starting at 0 includes the empty file, and stopping before the full size leaves the
        // complete one to the check after the loop.
        for (qsizetype n = 0; n < form.bytes.size(); ++n) {
            // Names the form and the length in a failure message, which would otherwise not tell
            // which of the many cuts went wrong.
            SCOPED_TRACE(std::string(form.name) + " cut to " + std::to_string(n) + " bytes");
            LogCapture::clear();
            EXPECT_FALSE(form.read(form.bytes.left(n)).has_value());
            const QStringList lines = LogCapture::lines();
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].startsWith(QLatin1String(form.logLine))) << lines[0].toStdString();
            // The line has to be longer than its fixed prefix, so a reason must follow.
            EXPECT_GT(lines[0].size(), qsizetype(strlen(form.logLine))) << "a failure says why";
        }
        EXPECT_TRUE(form.read(form.bytes).has_value()) << form.name;
    }
}

TEST(KQFileForms, AnOutlineThatCannotBeArchivedGivesNoBytes)
{
    // A range has no archived form; the writers must not answer empty data
    // that a save would put in place of the file.
    Dictionary dict = fullDocument();
    // A single value of this kind is enough to refuse the whole outline, although the rest of the
    // dictionary can be archived.
    dict.set("selection", Range{1, 2});
    LogCapture::clear();
    QString legacyError;
    QString modernError;
    // Each writer reports a refusal in three ways: no bytes, a text in the caller's error string
    // and one log line.
    EXPECT_FALSE(KQFileWriter::kqoutlineOrKqdocDataForDict(dict, &legacyError).has_value());
    EXPECT_FALSE(KQFileWriter::kq2docDataForDict(dict, QStringLiteral("<d/>"), &modernError).has_value());
    EXPECT_FALSE(legacyError.isEmpty());
    EXPECT_FALSE(modernError.isEmpty());
    const QStringList lines = LogCapture::lines();
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("Error: the outline could not be archived: ")) << line.toStdString();
}

TEST(KQFileForms, TheRootIsArchivedAsAMutableDictionary)
{
    // The original application's files hold the document as a mutable
    // dictionary; ours name the same class, in both forms.
    const Dictionary doc{{"title", "Plan"}, {"outlineContent", Array{}}};
    const QByteArray modern = KQFileWriter::kq2docDataForDict(doc, std::nullopt).value();
    const QByteArray legacy = KQFileWriter::kqoutlineOrKqdocDataForDict(doc).value();
    // The dictionary holds only a string and an empty array, so the class name in the bytes cannot
    // come from a nested dictionary and has to be the root's.
    for (const QByteArray& bytes : {modern, legacy})
        EXPECT_TRUE(bytes.contains("NSMutableDictionary"));
    // Finding the name does not show that the reader honours it, so the unarchived root is asked
    // as well.
    const auto modernRoot = KeyedUnarchiver::unarchivedObject(modern, "documentDict");
    ASSERT_TRUE(modernRoot.has_value());
    EXPECT_TRUE(modernRoot->isMutable());
    const auto legacyRoot = TypedStreamUnarchiver::unarchiveObjectWithData(legacy);
    ASSERT_TRUE(legacyRoot.has_value());
    EXPECT_TRUE(legacyRoot->isMutable());

    // The platform's own mutable dictionary is read with that mark too, so
    // the check above means what it says.
    QFile sample(QStringLiteral(KQ_SAMPLES_DIR "/typedstream/foundation/NSMutableDictionary"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const auto platformRoot = TypedStreamUnarchiver::unarchiveObjectWithData(sample.readAll());
    ASSERT_TRUE(platformRoot.has_value());
    EXPECT_TRUE(platformRoot->isMutable());
}

}  // namespace
