#include "documents/KQFileReader.h"
#include "documents/KQFileWriter.h"
#include "platform/core/base/FileSystem.h"
#include "platform/core/base/Log.h"
#include "platform/core/keyed/KeyedArchiver.h"
#include "platform/core/typedstream/TypedStreamArchiver.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "tests/support/Printers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

AttributedString styled(const QString& text, const QString& fontName, double size)
{
    return AttributedString(text, Dictionary{{NSFontAttributeName, Font::fontWithName(fontName, size)},
                                             {NSForegroundColorAttributeName, Color::blackColor()}});
}

Dictionary item(int index, int layer, const QString& text, bool attributed)
{
    Dictionary d{{"index", index}, {"layer", layer}, {"itemText", text}};
    if (attributed)
        d.set("itemTextAttributed", styled(text, "Helvetica Neue", 14));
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
    const char* name;
    Dictionary dict;
};

std::vector<RoundTripCase> roundTripCases()
{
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
    const auto legacy = KQFileReader::dictFromKqoutlineOrKqdocData(KQFileWriter::kqoutlineOrKqdocDataForDict(dict));
    ASSERT_TRUE(legacy.has_value());
    EXPECT_EQ(*legacy, dict);

    for (const std::optional<QString>& description :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("<outline>Plan <PLAINTEXTDESCRIPTION_START></outline>"))}) {
        const QByteArray bytes = KQFileWriter::kq2docDataForDict(dict, description);
        const auto modern = KQFileReader::dictFromKq2docData(bytes);
        ASSERT_TRUE(modern.has_value()) << (description ? "with" : "without") << " description";
        EXPECT_EQ(*modern, dict);
        EXPECT_TRUE(modern->value("docWindowAttributes").dictionary().value("width").isIdenticalTo(
            dict.value("docWindowAttributes").dictionary().value("width")));
    }
}

INSTANTIATE_TEST_SUITE_P(KQFileForms, FileFormRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KQFileForms, CurrentFormEndsWithTheDescriptionBetweenItsMarkers)
{
    const QByteArray bytes = KQFileWriter::kq2docDataForDict(fullDocument(), QStringLiteral("<doc>é</doc>"));
    EXPECT_TRUE(bytes.startsWith("bplist00"));
    EXPECT_TRUE(bytes.endsWith("<PLAINTEXTDESCRIPTION_START><doc>\xc3\xa9</doc><PLAINTEXTDESCRIPTION_END>"));
    EXPECT_EQ(KQFileReader::plaintextRepresentationFromKq2docData(bytes), QStringLiteral("<doc>é</doc>"));

    const QByteArray bare = KQFileWriter::kq2docDataForDict(fullDocument(), std::nullopt);
    EXPECT_FALSE(bare.contains("PLAINTEXTDESCRIPTION"));
    EXPECT_FALSE(KQFileReader::plaintextRepresentationFromKq2docData(bare).has_value());
    EXPECT_FALSE(KQFileReader::plaintextRepresentationFromKq2docData(bare + "<PLAINTEXTDESCRIPTION_END>").has_value());
}

TEST(KQFileForms, DescriptionCannotHideTheArchive)
{
    // A description holding the marker texts is escaped, so the file stays readable.
    const QString hostile = QStringLiteral("<PLAINTEXTDESCRIPTION_START>x<PLAINTEXTDESCRIPTION_END>y");
    const QByteArray bytes = KQFileWriter::kq2docDataForDict(fullDocument(), hostile);
    EXPECT_EQ(bytes.count("<PLAINTEXTDESCRIPTION_START>"), 1);
    EXPECT_EQ(KQFileReader::dictFromKq2docData(bytes), fullDocument());
}

class FileReaderAtUrl : public ::testing::Test {
protected:
    QString dir = kqtest::makeTemporaryFolder(QStringLiteral("reader"));
    QString write(const QString& name, const QByteArray& bytes) { return kqtest::writeFile(dir, name, bytes); }
};

TEST_F(FileReaderAtUrl, ChoosesTheReaderByTheExactExtension)
{
    const Dictionary doc = fullDocument();
    const QByteArray modern = KQFileWriter::kq2docDataForDict(doc, QStringLiteral("<d/>"));
    const QByteArray legacy = KQFileWriter::kqoutlineOrKqdocDataForDict(doc);
    EXPECT_EQ(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("a.kq2doc", modern))), doc);
    EXPECT_EQ(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("b.kqdoc", legacy))), doc);
    EXPECT_EQ(KQFileReader::dictForDocumentAtURL(Url::fileURLWithPath(write("c d é.kqoutline", legacy))), doc);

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
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Exception while unarchiving modern archive: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Exception while unarchiving legacy archive: ")) << lines[1].toStdString();

    // An archive whose root is no dictionary is no document either.
    LogCapture::clear();
    const auto stringRoot = TypedStreamArchiver::archivedDataWithRootObject(Value("just a string"));
    ASSERT_TRUE(stringRoot.has_value());
    EXPECT_FALSE(KQFileReader::dictFromKqoutlineOrKqdocData(*stringRoot));
    const auto keyedStringRoot = KeyedArchiver::archivedData(Value("just a string"), "documentDict");
    ASSERT_TRUE(keyedStringRoot.has_value());
    EXPECT_FALSE(KQFileReader::dictFromKq2docData(*keyedStringRoot));
    EXPECT_EQ(LogCapture::lines().size(), 2);
}

TEST(KQFileForms, TruncatedFilesNeverCrash)
{
    const QByteArray modern = KQFileWriter::kq2docDataForDict(fullDocument(), QStringLiteral("<d/>"));
    const QByteArray legacy = KQFileWriter::kqoutlineOrKqdocDataForDict(fullDocument());
    for (qsizetype n = 0; n < legacy.size(); n += 7)
        KQFileReader::dictFromKqoutlineOrKqdocData(legacy.left(n));
    for (qsizetype n = 0; n < modern.size(); n += 7)
        KQFileReader::dictFromKq2docData(modern.left(n));
    SUCCEED();
}

}  // namespace
