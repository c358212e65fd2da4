/*
 * Runs plain text through the TXT parser and checks the dictionary that reaches the document, or
 * the error left behind when nothing can be loaded. The first tests hand the parser a ready
 * document through a shared helper and compare its parallel lists: texts, notes, levels and
 * checks, one entry per line of input. The later ones let the parser open the document itself
 * through the fixture's controller, so there the result is read from the opened documents instead.
 */
#include "documents/KQParserTXT.h"
#include "platform/core/base/Strings.h"
#include "tests/documents/ImportTestSupport.h"

#include <gtest/gtest.h>

using kqtest::boolsOf;
using kqtest::ImportingDocument;
using kqtest::intsOf;
using kqtest::stringsOf;
using platform::Dictionary;

namespace {

// Gives back what the document was loaded with, or nullopt if the parser loaded nothing. On the
// way it holds every caller to the same contract: the returned bool agrees with whether a load
// happened, one parse loads at most once, and a document passed in is not offered again through
// docToReturn().
std::optional<Dictionary> importText(const std::optional<QString>& text)
{
    auto document = std::make_shared<ImportingDocument>();
    auto parser = std::make_shared<KQParserTXT>();
    const bool loaded = parser->parseTXT(text, document);
    EXPECT_EQ(loaded, !document->loads.empty());
    EXPECT_LE(document->loads.size(), 1u);
    EXPECT_EQ(parser->docToReturn(), nullptr);
    if (document->loads.empty())
        return std::nullopt;
    return document->loads.front();
}

// The text must end in a null character and hold none inside, because the view built from the bare
// pointer stops at the first one.
struct SplitCase {
    const char16_t* text;
    QStringList items;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitCase. With it a failing case shows its text rather than the raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << QStringView(c.text).toString().toStdString();
}

class KQParserTXTLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(KQParserTXTLines, EveryLineBreakEndsAnItem)
{
    // A view, not fromUtf16, which would take a leading byte-order mark away itself.
    const auto read = importText(QStringView(GetParam().text).toString());
    // An ASSERT, since reading through an empty optional below would be undefined behaviour.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(stringsOf(read->value("itemTexts")), GetParam().items);
    const qsizetype count = GetParam().items.size();
    // Notes have no source in plain text, yet the list must still be as long as the texts: one
    // empty string per item.
    EXPECT_EQ(stringsOf(read->value("itemNotes")), QStringList(count, QString()));
    EXPECT_EQ(read->value("itemLayers").array().size(), count);
    EXPECT_EQ(read->value("itemChecks").array().size(), count);
}

// CR and LF count as two breaks, so "a\r\nb" gives three items with an empty one in the middle. A
// break at the very end opens one more empty item, and empty text is still one item, not none.
INSTANTIATE_TEST_SUITE_P(
    Splitting, KQParserTXTLines,
    ::testing::Values(SplitCase{u"a\r\nb", {"a", "", "b"}}, SplitCase{u"a\nb\n", {"a", "b", ""}},
                      SplitCase{u"", {""}}, SplitCase{u"a\rb\vc\fd", {"a", "b", "c", "d"}},
                      SplitCase{u"a\u0085b\u2028c\u2029d", {"a", "b", "c", "d"}}, SplitCase{u"\n", {"", ""}},
                      // A byte-order mark at the start is no part of the first item.
                      SplitCase{u"\uFEFF- a\n\uFEFFb", {"a", QChar(0xFEFF) + QStringLiteral("b")}}));

TEST(KQParserTXT, HandsOverTextsLevelsAndChecks)
{
    const auto read = importText(QStringLiteral("- [x] Done\n- Open"));
    ASSERT_TRUE(read.has_value());
    // QStringList compares in order, so a change in the order of the keys fails here as well as a
    // missing or extra key.
    EXPECT_EQ(read->allKeys(), QStringList({"title", "itemTexts", "itemNotes", "itemLayers", "itemChecks"}));
    EXPECT_EQ(read->value("title").string(), "Untitled");
    EXPECT_EQ(stringsOf(read->value("itemTexts")), QStringList({"Done", "Open"}));
    EXPECT_EQ(intsOf(read->value("itemLayers")), std::vector<int>({0, 0}));
    EXPECT_EQ(boolsOf(read->value("itemChecks")), std::vector<bool>({true, false}));
}

TEST(KQParserTXT, LevelsFromIndentation)
{
    const auto read = importText(QString::fromUtf16(u"Groceries\n\t- [x] Milk\n\t- [ ] Eggs\n    * Bread\n"
                                                    u"        1. Rye\n   \nMixed\n  \tdeep\n        jump ✓"));
    ASSERT_TRUE(read.has_value());
    // Indentation goes away only together with a bullet or check box behind it. "1." is not taken
    // for a bullet, so "        1. Rye" keeps its eight spaces, and "  \tdeep" keeps three because
    // the tab turns into one space.
    EXPECT_EQ(stringsOf(read->value("itemTexts")),
              QStringList({"Groceries", "Milk", "Eggs", "Bread", "        1. Rye", "   ", "Mixed", "   deep", "        jump"}));
    // Widths 0, 1, 1, 4, 8, 0, 0, 3, 8: a width once seen keeps its level, so
    // the last line jumps from level 1 back to the 3 of width 8.
    EXPECT_EQ(intsOf(read->value("itemLayers")), std::vector<int>({0, 1, 1, 2, 3, 0, 0, 1, 3}));
    EXPECT_EQ(boolsOf(read->value("itemChecks")),
              std::vector<bool>({false, true, false, false, false, false, false, false, true}));
}

TEST(KQParserTXT, LevelJumpsAreHandedOverUnchanged)
{
    // Widths 0, 4, 8, 0, 8 give levels 0, 1, 2, 0, 2: the last line sits two levels below its
    // predecessor, and the parser passes that gap on instead of closing it.
    const auto read = importText(QStringLiteral("a\n    b\n        c\nd\n        e"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(intsOf(read->value("itemLayers")), std::vector<int>({0, 1, 2, 0, 2}));
}

TEST(KQParserTXT, TextThatIsNotUTF8LoadsNothing)
{
    // The literal is split before the "e" because a hex escape takes in every hex digit that
    // follows; unsplit, "\xDFe" would be read as one number too large for a char.
    const std::optional<QString> text = platform::strings::decodeUtf8(QByteArray("Gr\xF6\xDF" "e\nK\xE4se"));
    ASSERT_FALSE(text.has_value());
    auto document = std::make_shared<ImportingDocument>();
    auto parser = std::make_shared<KQParserTXT>();
    EXPECT_FALSE(parser->parseTXT(text, document));
    EXPECT_TRUE(document->loads.empty());
    EXPECT_TRUE(parser->itemTexts().isEmpty());
    ASSERT_TRUE(parser->importError().has_value());
    EXPECT_EQ(parser->importError()->localizedDescription, "File can not be imported");
    EXPECT_EQ(parser->importError()->localizedFailureReason,
              "This text file is not UTF-8 encoded - it can not be imported.");
}

class KQParserTXTNewDocument : public kqtest::ImportTest {};

TEST_F(KQParserTXTNewDocument, OpensANewDocumentForTheOutline)
{
    auto parser = std::make_shared<KQParserTXT>();
    ASSERT_TRUE(parser->parseTXTAndCreateDocument(QStringLiteral("one\n  two")));
    const auto opened = openedDocuments();
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened.front());
    ASSERT_EQ(opened.front()->loads.size(), 1u);
    // With no bullet in front of "two" its indentation stays part of the text, although it also
    // sets the level.
    EXPECT_EQ(stringsOf(opened.front()->loads.front().value("itemTexts")), QStringList({"one", "  two"}));
    EXPECT_FALSE(parser->importError().has_value());
}

TEST_F(KQParserTXTNewDocument, UndecodableTextOpensNoDocument)
{
    auto parser = std::make_shared<KQParserTXT>();
    EXPECT_FALSE(parser->parseTXTAndCreateDocument(std::nullopt));
    EXPECT_TRUE(controller->documents().empty());
}

TEST_F(KQParserTXTNewDocument, ReportsWhenNoDocumentTakesTheOutline)
{
    // The only type left to open makes a bare platform::Document, which is not a document that can
    // take an outline. The text itself is fine, so the failure has to come from the opening step
    // and carry its own reason.
    controller->setDocumentTypes({{QStringLiteral("plain"), {QStringLiteral("p")}, platform::DocumentRole::Editor,
                                   [] { return std::make_shared<platform::Document>(); }}});
    auto parser = std::make_shared<KQParserTXT>();
    EXPECT_FALSE(parser->parseTXTAndCreateDocument(QStringLiteral("one")));
    ASSERT_TRUE(parser->importError().has_value());
    EXPECT_EQ(parser->importError()->localizedFailureReason, "A new document could not be opened.");
}

}  // namespace
