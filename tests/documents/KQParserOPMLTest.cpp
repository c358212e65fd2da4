/*
 * Checks how KQParserOPML writes outlines as OPML and reads them back. For export, exporterWith
 * fills a parser with items and the tests compare the text it writes. For import, importInto runs
 * parseOPML on a document that records each dictionary handed to it, and the tests compare the
 * titles, texts, notes and layers found there. The round trips join the two and show where they
 * are not exact inverses. The last suites cover opening a new document for an import, and the
 * static escaping and indentation helpers.
 */
#include "documents/KQParserOPML.h"
#include "platform/core/base/Strings.h"
#include "tests/documents/ImportTestSupport.h"

#include <gtest/gtest.h>

using kqtest::ImportingDocument;
using kqtest::intsOf;
using kqtest::stringsOf;
using platform::Dictionary;

namespace {

struct Item {
    QString text;
    QString note;
    int layer;
    // The default lets an entry without images leave the field out.
    QStringList images = {};
};

std::shared_ptr<KQParserOPML> exporterWith(const QString& title, const std::vector<Item>& items)
{
    auto parser = std::make_shared<KQParserOPML>();
    parser->setOutlineTitle(title);
    // Counting up places each item behind the ones before it, since addItemWithText inserts at the
    // index it is given.
    int index = 0;
    for (const Item& item : items)
        parser->addItemWithText(item.text, item.note, item.images, index++, item.layer);
    return parser;
}

// One parent with two children and a second top-level item. Only Apples has a note and only Pears
// has an image, so each feature can be seen on a line of its own.
const std::vector<Item> groceries = {{"Fruit", "", 0}, {"Apples", "green ones", 1}, {"Pears", "", 1, {"Img. 0"}},
                                     {"Bread", "", 0}};

QString joined(std::initializer_list<const char*> lines)
{
    QStringList all;
    for (const char* line : lines)
        all.append(QString::fromUtf8(line));
    // No line break follows the last line, as the export ends right after its closing tag.
    return all.join(QLatin1Char('\n'));
}

// Imports text into a document of its own and answers what the document was handed.
std::optional<Dictionary> importInto(const std::optional<QString>& text)
{
    auto document = std::make_shared<ImportingDocument>();
    auto parser = std::make_shared<KQParserOPML>();
    const bool loaded = parser->parseOPML(text, document);
    // The return value has to agree with the hand-over: true with one dictionary, false with none.
    EXPECT_EQ(loaded, !document->loads.empty());
    EXPECT_LE(document->loads.size(), 1u);
    EXPECT_EQ(parser->docToReturn(), nullptr);  // let go after the hand-over
    EXPECT_EQ(parser->xmlParser(), nullptr);
    if (document->loads.empty()) {
        // A failed import must leave an error behind and a successful one must not, so each test
        // that imports through this helper checks that as well.
        EXPECT_TRUE(parser->importError().has_value());
        return std::nullopt;
    }
    EXPECT_FALSE(parser->importError().has_value());
    return document->loads.front();
}

std::optional<Dictionary> importFixture(const QString& name)
{
    return importInto(platform::strings::decodeUtf8(kqtest::importFixture(name)));
}

}  // namespace

// ---- export ----

TEST(KQParserOPMLExport, WritesTheGroceriesOutline)
{
    // Items start at four spaces and gain two per layer. An item with children stays open until an
    // item of its own or a higher level follows, as Fruit does until Bread; one without children
    // closes itself. The image name goes behind the text in angle brackets, which are escaped like
    // any other text.
    const QString expected = joined({
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
        "<opml version=\"1.0\">",
        "  <head>",
        "    <title>Groceries</title>",
        "  </head>",
        "  <body>",
        "    <outline text=\"Fruit\">",
        "      <outline text=\"Apples\" _note=\"green ones\"/>",
        "      <outline text=\"Pears &lt;Img. 0&gt;\"/>",
        "    </outline>",
        "    <outline text=\"Bread\"/>",
        "  </body>",
        "</opml>",
    });
    EXPECT_EQ(exporterWith("Groceries", groceries)->exportOPMLWithNoteOption(0), expected);
}

TEST(KQParserOPMLExport, NoteOptionsPlaceOrDropTheNote)
{
    struct Case {
        int option;
        const char* line;
    };
    // 0 writes the note as its own attribute, 1 puts it in parentheses behind the text and 2 drops
    // it. -1 gives the same line as 2.
    for (const Case& c : {Case{0, "      <outline text=\"Apples\" _note=\"green ones\"/>"},
                          Case{1, "      <outline text=\"Apples (green ones)\"/>"},
                          Case{2, "      <outline text=\"Apples\"/>"}, Case{-1, "      <outline text=\"Apples\"/>"}}) {
        const QStringList lines = exporterWith("Groceries", groceries)->exportOPMLWithNoteOption(c.option).split('\n');
        // Apples is at index 7: two opening lines, three for the head, one for the body tag and
        // one for Fruit come first. The total of 13 lines shows that the option does not change
        // the structure.
        EXPECT_EQ(lines.at(7), QString::fromUtf8(c.line)) << "option " << c.option;
        EXPECT_EQ(lines.size(), 13);
    }
}

TEST(KQParserOPMLExport, TitlesAndEmptyOutline)
{
    auto empty = exporterWith("", {});
    EXPECT_EQ(empty->exportOPMLWithNoteOption(0),
              joined({"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<opml version=\"1.0\">", "  <head>",
                      "    <title>Untitled</title>", "  </head>", "  <body>", "  </body>", "</opml>"}));
    // Exporting therefore changes the parser: an empty title is replaced by the one written.
    EXPECT_EQ(empty->outlineTitle(), "Untitled");  // the writer keeps what it wrote
    EXPECT_TRUE(exporterWith("Q&A", {})->exportOPMLWithNoteOption(0).contains("    <title>Q&amp;A</title>\n"));
}

TEST(KQParserOPMLExport, EscapesTextsNotesAndTitle)
{
    // Title, text and note each contain characters with a meaning in XML, because the three are
    // written in separate places. The apostrophe becomes a hexadecimal reference.
    auto parser = exporterWith("<\"T\">", {{"Tom & \"Jerry's\" <show>", "a&b", 0}});
    const QString opml = parser->exportOPMLWithNoteOption(0);
    EXPECT_TRUE(opml.contains(
        "    <outline text=\"Tom &amp; &quot;Jerry&#x27;s&quot; &lt;show&gt;\" _note=\"a&amp;b\"/>\n"))
        << opml.toStdString();
    EXPECT_TRUE(opml.contains("<title>&lt;&quot;T&quot;&gt;</title>"));
}

TEST(KQParserOPMLExport, LineBreaksAndTabsInAttributesAreReferences)
{
    // A reader turns raw line breaks in an attribute into spaces, so a note of
    // several lines would come back as one.
    const QString opml = exporterWith("T", {{"a\tb", "line one\nline two\r\n", 0}})->exportOPMLWithNoteOption(0);
    // Tab, line feed and carriage return are written as the decimal references 9, 10 and 13. The
    // \r\n at the end stays two characters.
    EXPECT_TRUE(opml.contains("<outline text=\"a&#9;b\" _note=\"line one&#10;line two&#13;&#10;\"/>"))
        << opml.toStdString();
}

TEST(KQParserOPMLExport, LeavesOutCharactersXMLCannotHold)
{
    // Two control characters, the noncharacter U+FFFE and a lone surrogate have to go. The emoji
    // has to stay although it is stored as a pair of surrogates, so a filter must look at pairs
    // and not at single units.
    const QString text = QString::fromUtf16(u"a\u0001b\u000Bc\uFFFEd\U0001F600e") + QChar(0xD800) + "f";
    const QString opml = exporterWith(QString::fromUtf16(u"t\u0007"), {{text, "", 0}})->exportOPMLWithNoteOption(0);
    EXPECT_TRUE(opml.contains(QString::fromUtf16(u"<outline text=\"abcd\U0001F600ef\"/>"))) << opml.toStdString();
    EXPECT_TRUE(opml.contains("<title>t</title>"));
    // Reading the result back confirms that what is left is well-formed.
    EXPECT_TRUE(importInto(opml).has_value());
}

TEST(KQParserOPMLExport, AddingAtAnIndexInserts)
{
    auto parser = std::make_shared<KQParserOPML>();
    // Both calls use index 0, so the second pushes the earlier item to index 1. Texts, notes and
    // image names are kept in separate lists and have to shift together.
    parser->addItemWithText("second", "", {}, 0, 0);
    parser->addItemWithText("first", "n", {"Img. 0"}, 0, 0);
    EXPECT_EQ(parser->itemTexts(), QStringList({"first", "second"}));
    EXPECT_EQ(parser->itemNotes(), QStringList({"n", ""}));
    EXPECT_EQ(parser->itemImageNames().at(0), QStringList({"Img. 0"}));
}

// Levels a text import can produce: jumps of several levels and a start below
// level 0. Whatever they are, every element opened is closed once.
TEST(KQParserOPMLExport, StaysWellFormedWhateverTheLevels)
{
    struct Case {
        std::vector<int> levels;
        std::vector<int> imported;  // how the written file nests them
    };
    // An item is nested at most one layer below the one written before it, and not above 0. In 0,
    // 4, 1, 0 the 4 is written at layer 1, and the 1 after it becomes its sibling. In 3, 3, 0 the
    // first 3 is written at 0, so the second counts as deeper and goes to 1.
    for (const Case& c : {Case{{0, 1, 2, 0, 2}, {0, 1, 2, 0, 1}}, Case{{0, 4, 1, 0}, {0, 1, 1, 0}},
                          Case{{3, 3, 0}, {0, 1, 0}}, Case{{-2, 1, -1}, {0, 1, 0}},
                          Case{{0, 1, 2, 3, 4, 5, 6, 0}, {0, 1, 2, 3, 4, 5, 6, 0}}}) {
        std::vector<Item> items;
        for (int level : c.levels)
            items.push_back({QString::number(items.size()), "", level});
        const QString opml = exporterWith("T", items)->exportOPMLWithNoteOption(0);
        EXPECT_EQ(opml.count("<outline text="), qsizetype(c.levels.size()));
        const auto read = importInto(opml);
        ASSERT_TRUE(read.has_value()) << opml.toStdString();
        EXPECT_EQ(intsOf(read->value("itemLayers")), c.imported) << opml.toStdString();
        EXPECT_TRUE(opml.endsWith("\n  </body>\n</opml>")) << opml.toStdString();
    }
}

// ---- round trips ----

TEST(KQParserOPMLRoundTrip, OwnExportImportsAsItWasWritten)
{
    // Between them the items hold quotes, angle brackets, an ampersand, an emoji, a line break, a
    // tab, and an empty text that still has a child. Each must come back unchanged.
    const std::vector<Item> items = {{"Q&A", "", 0},
                                     {"quotes \"double\" and 'single'", "a < b > c", 1},
                                     {QString::fromUtf16(u"Gr\u00F6\u00DFe \U0001F600"), "line one\nline two", 2},
                                     {"", "", 1},
                                     {"deep", "", 2},
                                     {"back", "tab\there", 0}};
    for (int option : {0, 1, 2}) {
        const auto read = importInto(exporterWith("Q&A <1>", items)->exportOPMLWithNoteOption(option));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->value("title").string(), "Q&A <1>");
        QStringList texts, notes;
        std::vector<int> layers;
        for (const Item& item : items) {
            // With option 1 the note returns as part of the text, for example "back (tab\there)",
            // while an item without a note gets no empty parentheses. Only option 0 brings the
            // note back as a note.
            texts.append(option == 1 && !item.note.isEmpty() ? item.text + " (" + item.note + ")" : item.text);
            notes.append(option == 0 ? item.note : QString());
            layers.push_back(item.layer);
        }
        EXPECT_EQ(stringsOf(read->value("itemTexts")), texts) << "option " << option;
        EXPECT_EQ(stringsOf(read->value("itemNotes")), notes) << "option " << option;
        EXPECT_EQ(intsOf(read->value("itemLayers")), layers);
        // The key is left out altogether when the file tells nothing about check marks.
        EXPECT_FALSE(read->contains("itemChecks"));
    }
}

TEST(KQParserOPMLRoundTrip, ImageNamesComeBackInTheText)
{
    const auto read = importInto(exporterWith("Groceries", groceries)->exportOPMLWithNoteOption(0));
    ASSERT_TRUE(read.has_value());
    // The image name is written as part of the text and is read as such: Pears returns as "Pears
    // <Img. 0>".
    EXPECT_EQ(stringsOf(read->value("itemTexts")), QStringList({"Fruit", "Apples", "Pears <Img. 0>", "Bread"}));
    EXPECT_EQ(stringsOf(read->value("itemNotes")), QStringList({"", "green ones", "", ""}));
    EXPECT_EQ(intsOf(read->value("itemLayers")), std::vector<int>({0, 1, 1, 0}));
}

TEST(KQParserOPMLRoundTrip, TextThatLooksLikeAnEntityIsDecodedAgain)
{
    // Texts are decoded once more after the reader's own decoding, so a
    // typed entity does not survive the trip.
    const auto read = importInto(exporterWith("T", {{"a &lt; b", "&amp;", 0}})->exportOPMLWithNoteOption(0));
    ASSERT_TRUE(read.has_value());
    // The export writes "a &amp;lt; b", the XML reader turns that into "a &lt; b", and the second
    // decoding makes it "a < b".
    EXPECT_EQ(stringsOf(read->value("itemTexts")), QStringList({"a < b"}));
    EXPECT_EQ(stringsOf(read->value("itemNotes")), QStringList({"&"}));
}

// ---- import ----

TEST(KQParserOPMLImport, FeedSubscriptionList)
{
    const auto read = importFixture("feeds.opml");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value("title").string(), "Feeds");
    // An outline element with an empty text still yields an item, so texts, notes and layers keep
    // the same length and belong together by index.
    EXPECT_EQ(stringsOf(read->value("itemTexts")), QStringList({"Tech", "Blog", "N", ""}));
    EXPECT_EQ(stringsOf(read->value("itemNotes")), QStringList({"", "http://x.example/feed?a=1&b=2", "", ""}));
    EXPECT_EQ(intsOf(read->value("itemLayers")), std::vector<int>({0, 1, 1, 0}));
    // Exactly these four keys, in this order; an import without check marks adds no others.
    EXPECT_EQ(read->allKeys(), QStringList({"title", "itemTexts", "itemNotes", "itemLayers"}));
}

TEST(KQParserOPMLImport, AnotherOutlinersFile)
{
    const auto read = importFixture("other-outliner.opml");
    ASSERT_TRUE(read.has_value());
    // The two spaces in the title are kept and not folded into one.
    EXPECT_EQ(read->value("title").string(), "Project  plan");
    EXPECT_EQ(stringsOf(read->value("itemTexts")), QStringList({"Start", "Build", "Frame", "Doors", "It's \"done\"", "Ship"}));
    EXPECT_EQ(stringsOf(read->value("itemNotes")),
              QStringList({"Kick-off\nwith everyone", "", "single 'quoted'", "", "", ""}));
    EXPECT_EQ(intsOf(read->value("itemLayers")), std::vector<int>({0, 0, 1, 2, 1, 0}));
}

TEST(KQParserOPMLImport, EntitiesAndCharacterReferences)
{
    const auto read = importFixture("entities.opml");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value("title").string(), QString::fromUtf16(u"Caf\u00E9 \u2014 notes"));
    // The emoji lies beyond 16 bits and takes two QChars, so a numeric reference to it has to be
    // turned into a pair.
    EXPECT_EQ(stringsOf(read->value("itemTexts")),
              QStringList({"Tom & Jerry", QString::fromUtf16(u"\U0001F600 smile \u00A9"), "x <y>"}));
    EXPECT_EQ(stringsOf(read->value("itemNotes")), QStringList({"a < b && c", "", "\"q\""}));
}

TEST(KQParserOPMLImport, TitleIsJoinedFromItsPieces)
{
    const auto read = importFixture("cdata-title.opml");
    ASSERT_TRUE(read.has_value());
    // An XML reader may report the text of one element in several pieces, split at entities and
    // CDATA sections. Keeping only the first or last piece would lose part of this title.
    EXPECT_EQ(read->value("title").string(), "Q&A <raw> & more end");
    EXPECT_EQ(stringsOf(read->value("itemTexts")), QStringList({"one"}));
}

TEST(KQParserOPMLImport, ByteOrderMarkAndCRLF)
{
    const auto read = importFixture("bom-crlf.opml");
    ASSERT_TRUE(read.has_value());
    // The byte order mark must not show up in the title, nor stop the reader before the first tag.
    EXPECT_EQ(read->value("title").string(), "Mit BOM");
    EXPECT_EQ(stringsOf(read->value("itemTexts")),
              QStringList({QString::fromUtf16(u"Gr\u00F6\u00DFe"), QString::fromUtf16(u"\u00E4")}));
    EXPECT_EQ(intsOf(read->value("itemLayers")), std::vector<int>({0, 1}));
}

TEST(KQParserOPMLImport, MissingOrUntitledTitleReadsUntitled)
{
    for (const char* name : {"no-title.opml", "nested-body.opml"}) {
        const auto read = importFixture(name);
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_EQ(read->value("title").string(), "Untitled") << name;
    }
    // A title element that is present but empty counts like a missing one. The body has no items,
    // yet this is still a successful import.
    const auto emptyTitle = importInto(QStringLiteral("<opml><head><title></title></head><body/></opml>"));
    ASSERT_TRUE(emptyTitle.has_value());
    EXPECT_EQ(emptyTitle->value("title").string(), "Untitled");
}

TEST(KQParserOPMLImport, NestedOutlinesTakeTheirDepth)
{
    const auto read = importFixture("nested-body.opml");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(stringsOf(read->value("itemTexts")), QStringList({"a", "b", "c", "d", "e", "f"}));
    // The layer is the number of outline elements open around the item, so the drop from 3 to 1
    // needs two closing tags in between.
    EXPECT_EQ(intsOf(read->value("itemLayers")), std::vector<int>({0, 1, 2, 3, 1, 0}));
}

TEST(KQParserOPMLImport, TwentyDeepStopsAtLevelFifteen)
{
    // Twenty nested elements have depths 0 to 19, and those from 15 on are all reported as 15. The
    // item "after" must be back at 0, which shows that the true depth is still counted beyond the
    // limit: twenty closing tags taken from a capped 15 would not end there.
    QString opml = "<opml><body>";
    for (int i = 0; i < 20; ++i)
        opml += QStringLiteral("<outline text=\"%1\">").arg(i);
    for (int i = 0; i < 20; ++i)
        opml += "</outline>";
    opml += "<outline text=\"after\"/></body></opml>";
    const auto read = importInto(opml);
    ASSERT_TRUE(read.has_value());
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(std::min(i, 15));
    expected.push_back(0);
    EXPECT_EQ(intsOf(read->value("itemLayers")), expected);
}

TEST(KQParserOPMLImport, NoteSources)
{
    const auto read = importInto(QStringLiteral(
        "<opml><body><outline text=\"a\" xmlUrl=\"http://a\"/><outline xmlUrl=\"http://b\" _note=\"n\" text=\"b\"/>"
        "<outline _note=\"\" xmlUrl=\"http://c\"/><outline text=\"Tom &amp;amp; Jerry\"/></body></opml>"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(stringsOf(read->value("itemTexts")), QStringList({"a", "b", "", "Tom & Jerry"}));
    // The address in xmlUrl serves as the note only if there is no _note attribute. For b the
    // _note wins although it comes second, and for the third element even an empty _note wins.
    EXPECT_EQ(stringsOf(read->value("itemNotes")), QStringList({"http://a", "n", "", ""}));
}

TEST(KQParserOPMLImport, BrokenOrUndecodableFilesLoadNothing)
{
    struct Case {
        const char* what;
        std::optional<QString> text;
    };
    // The texts fail at different points. XML itself knows only five named entities, so &nbsp; is
    // an error without a declaration. In the last case the outline is complete and the error comes
    // after it.
    for (const Case& c : {Case{"broken XML", platform::strings::decodeUtf8(kqtest::importFixture("broken.opml"))},
                          Case{"not UTF-8", platform::strings::decodeUtf8(kqtest::importFixture("latin1.opml"))},
                          Case{"empty", QString()}, Case{"plain text", QStringLiteral("just some words")},
                          Case{"undeclared entity", QStringLiteral("<opml><body><outline text=\"&nbsp;\"/></body></opml>")},
                          Case{"trailing garbage", QStringLiteral("<opml><body><outline text=\"a\"/></body></opml><x")}}) {
        auto document = std::make_shared<ImportingDocument>();
        auto parser = std::make_shared<KQParserOPML>();
        EXPECT_FALSE(parser->parseOPML(c.text, document)) << c.what;
        EXPECT_TRUE(document->loads.empty()) << c.what;
        // Items read before the error have to be thrown away too; the trailing garbage case had
        // already passed one.
        EXPECT_TRUE(parser->itemTexts().isEmpty()) << c.what;
        ASSERT_TRUE(parser->importError().has_value()) << c.what;
        EXPECT_EQ(parser->importError()->localizedDescription, "File can not be imported");
        // Every cause gives the same reason, so the message cannot tell broken XML from a wrong
        // encoding.
        EXPECT_EQ(parser->importError()->localizedFailureReason,
                  "This OPML file contains an error - it can not be imported. Make sure the file is UTF-8 encoded.");
    }
}

TEST(KQParserOPMLImport, ParsedTextsAreKeptOnTheParser)
{
    auto parser = std::make_shared<KQParserOPML>();
    auto document = std::make_shared<ImportingDocument>();
    ASSERT_TRUE(parser->parseOPML(QStringLiteral("<opml><body><outline text=\"a\"><outline text=\"b\"/></outline>"
                                                 "</body></opml>"),
                                  document));
    // Both counters have to match at the end of a well-formed file. Without a title element the
    // title flag stays unset and the parser itself holds the default title.
    EXPECT_EQ(parser->openedOutlineElements(), 2u);
    EXPECT_EQ(parser->closedOutlineElements(), 2u);
    EXPECT_FALSE(parser->beganTitle());
    EXPECT_EQ(parser->outlineTitle(), "Untitled");
}

class KQParserOPMLNewDocument : public kqtest::ImportTest {};

TEST_F(KQParserOPMLNewDocument, OpensANewDocumentForTheOutline)
{
    auto parser = std::make_shared<KQParserOPML>();
    // No document is given to the parser, so it has to get one through the shared controller of
    // the fixture.
    ASSERT_TRUE(parser->parseOPMLAndCreateDocument(
        platform::strings::decodeUtf8(kqtest::importFixture("feeds.opml"))));
    const auto opened = openedDocuments();
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened.front());
    ASSERT_EQ(opened.front()->loads.size(), 1u);
    EXPECT_EQ(opened.front()->loads.front().value("title").string(), "Feeds");
}

TEST_F(KQParserOPMLNewDocument, BrokenFileOpensNoDocument)
{
    auto parser = std::make_shared<KQParserOPML>();
    EXPECT_FALSE(parser->parseOPMLAndCreateDocument(
        platform::strings::decodeUtf8(kqtest::importFixture("broken.opml"))));
    // The text is parsed before a document is opened, or at least none remains: a failed import
    // leaves no empty document behind.
    EXPECT_TRUE(controller->documents().empty());
    EXPECT_TRUE(parser->importError().has_value());
}

TEST_F(KQParserOPMLNewDocument, GoneDocumentGetsANewOne)
{
    auto parser = std::make_shared<KQParserOPML>();
    {
        // The block drops the test's only reference to this document. If the parser kept it alive,
        // the outline would go there and no new document would be opened.
        auto closed = std::make_shared<ImportingDocument>();
        parser->setDocToReturn(closed);
    }
    ASSERT_TRUE(parser->parseOPMLAndCreateDocument(QStringLiteral("<opml><body><outline text=\"a\"/></body></opml>")));
    ASSERT_EQ(openedDocuments().size(), 1u);
    EXPECT_EQ(openedDocuments().front()->loads.size(), 1u);
}

// ---- escapers and indentation ----

TEST(KQParserOPMLEscapers, XmlTables)
{
    struct Case {
        const char* in;
        const char* escaped;
        const char* unescaped;
    };
    // Both functions are applied to the first column, so the third is not the inverse of the
    // second. Unescaping "&amp;lt;" gives "<", as one call takes off both layers, while &apos; is
    // left as it stands.
    for (const Case& c : {Case{"&", "&amp;", "&"}, Case{"\"'<>", "&quot;&#x27;&lt;&gt;", "\"'<>"},
                          Case{"&amp;lt;", "&amp;amp;lt;", "<"}, Case{"&#x39;&#x92;&#x96;", "&amp;#x39;&amp;#x92;&amp;#x96;", "'''"},
                          Case{"&apos;", "&amp;apos;", "&apos;"}, Case{"plain", "plain", "plain"}}) {
        EXPECT_EQ(KQParserOPML::xmlSimpleEscape(c.in), QString::fromUtf8(c.escaped)) << c.in;
        EXPECT_EQ(KQParserOPML::xmlSimpleUnescape(c.in), QString::fromUtf8(c.unescaped)) << c.in;
    }
}

TEST(KQParserOPMLEscapers, Indentation)
{
    // The default unit is two spaces, so layer 3 gives six. The tab variant uses one tab per
    // layer.
    EXPECT_EQ(KQParserOPML::indentationStringForLayer(3), "      ");
    EXPECT_EQ(KQParserOPML::indentationStringForLayerTabs(2), "\t\t");
    EXPECT_EQ(KQParserOPML::indentationStringForLayer(0), "");
    // Levels below 0 can reach the export, so a negative layer has to give an empty string and not
    // fail.
    EXPECT_EQ(KQParserOPML::indentationStringForLayer(-4, "x"), "");
    EXPECT_EQ(KQParserOPML::indentationStringForLayer(2, "ab"), "abab");
}
