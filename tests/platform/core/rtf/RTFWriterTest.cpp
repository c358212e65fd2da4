/*
 * Checks RTFWriter's output in two ways: against exact bytes, and by reading it back with
 * RTFReadBack and comparing text, fonts or links. The helpers build attributed strings from
 * pieces, write them with rtf() and cut away the header with body(), so that most tests state just
 * the part they are about. Exact comparisons cover spaces and line ends as well: one space after a
 * control word is its delimiter, a second one is text, and a bare line end in the file is not
 * content. Sample files on disk are matched against the same patterns as our own output.
 */
#include "platform/core/rtf/RTFWriter.h"

#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "tests/platform/core/rtf/RTFReadBack.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <random>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Prints the document as it stands, starting on its own line, so that its line breaks can be
// followed in a failure message.
inline void PrintTo(const QByteArray& s, std::ostream* os)
{
    *os << '\n' << s.toStdString() << '\n';
}

using namespace platform;
using kqtest::RTFReadBack;

namespace {

// Puts the font in beside any other attributes, so one expression can describe a whole run.
Dictionary withFont(const QString& name, double size, Dictionary more = {})
{
    more.set(NSFontAttributeName, Font::fontWithName(name, size));
    return more;
}

// Appends the pieces in order, each with its own attributes.
AttributedString styled(std::initializer_list<std::pair<QString, Dictionary>> pieces)
{
    AttributedString s;
    for (const auto& [text, attributes] : pieces)
        s.appendAttributedString(AttributedString(text, attributes));
    return s;
}

QByteArray rtf(const AttributedString& s)
{
    return RTFWriter::RTFFromAttributedString(s);
}

// The body: everything after the header and the tables.
QByteArray body(const QByteArray& document)
{
    // The header and the tables contain no \pard, so the first match is the first paragraph
    // definition. A document for empty text has none and gives an empty array.
    const qsizetype pard = document.indexOf("\\pard");
    return pard < 0 ? QByteArray() : document.mid(pard);
}

QByteArray readSample(const char* name)
{
    // KQ_SAMPLES_DIR has to be a string literal, as it is joined with "/rtf/" by the
    // preprocessor's literal concatenation.
    QFile f(QStringLiteral(KQ_SAMPLES_DIR "/rtf/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The paragraph definition expected for text without a paragraph style: twelve tab stops, 560
// twips or 28 points apart. It opens most of the bodies compared below.
const QByteArray kDefaultParagraph =
    "\\pard\\tx560\\tx1120\\tx1680\\tx2240\\tx2800\\tx3360\\tx3920\\tx4480\\tx5040\\tx5600\\tx6160\\tx6720"
    "\\pardirnatural\\partightenfactor0\n";

// Compares a complete document byte for byte, so any change in the header, the tables or the order
// of control words shows up here.
TEST(RTFWriter, WritesTheTypicalDocumentAsThePlatformDoes)
{
    const Color red = Color::colorWithCalibratedRed(1, 0, 0, 1);
    // 0.93333 becomes \blue238 in the colour table, as 0.93333 * 255 rounds to 238, and \c93333 in
    // the expanded table, which counts in 100000ths.
    const Color linkBlue = Color::colorWithSRGBRed(0, 0, 0.93333, 1);
    Dictionary link = withFont("Helvetica", 12);
    link.set(NSLinkAttributeName, *Url::URLWithString("https://example.com/"));
    link.set(NSForegroundColorAttributeName, linkBlue);
    link.set(NSUnderlineStyleAttributeName, NSUnderlineStyleSingle);
    link.set(NSUnderlineColorAttributeName, linkBlue);
    // Each styled word is followed by plain text, so the expected bytes show how a style is
    // switched off as well as on.
    const AttributedString s = styled({
        {"Plain ", withFont("Helvetica", 12)},
        {"bold", withFont("Helvetica-Bold", 12)},
        {" ", withFont("Helvetica", 12)},
        {"italic", withFont("Helvetica-Oblique", 12)},
        {" ", withFont("Helvetica", 12)},
        {"under", withFont("Helvetica", 12, {{NSUnderlineStyleAttributeName, NSUnderlineStyleSingle}})},
        {" ", withFont("Helvetica", 12)},
        {"struck", withFont("Helvetica", 12, {{NSStrikethroughStyleAttributeName, NSUnderlineStyleSingle}})},
        {" ", withFont("Helvetica", 12)},
        {"red", withFont("Helvetica", 12, {{NSForegroundColorAttributeName, red}})},
        {QStringLiteral(" café € and a "), withFont("Helvetica", 12)},
        {"link", link},
        {"\nSecond paragraph.", withFont("Helvetica", 12)},
    });
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2822\n"
        "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fswiss\\fcharset0 "
        "Helvetica-Bold;\\f2\\fswiss\\fcharset0 Helvetica-Oblique;}\n"
        "{\\colortbl;\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0\\green0\\blue238;}\n"
        "{\\*\\expandedcolortbl;;\\csgenericrgb\\c100000\\c0\\c0;\\cssrgb\\c0\\c0\\c93333;}\n" +
        kDefaultParagraph +
        "\n"
        "\\f0\\fs24 \\cf0 Plain \n"
        "\\f1\\b bold\n"
        "\\f0\\b0  \n"
        "\\f2\\i italic\n"
        "\\f0\\i0  \\ul under\\ulnone  \\strike \\strikec0 struck\\strike0\\striked0  \\cf2 red\\cf0  caf\\'e9 "
        "\\uc0\\u8364  and a {\\field{\\*\\fldinst{HYPERLINK \"https://example.com/\"}}{\\fldrslt \\cf3 \\ul \\ulc3 "
        "link}}\\\n"
        "Second paragraph.}";
    EXPECT_EQ(rtf(s), expected);
}

// The same patterns describe the platform's files and ours.
TEST(RTFWriter, MatchesTheShapeOfThePlatformSamples)
{
    // The number after \cocoartf and the optional \cocoasubrtf may vary, as the patterns describe
    // a form and not one exact version.
    const QRegularExpression header(QStringLiteral(R"(^\{\\rtf1\\ansi\\ansicpg1252\\cocoartf\d+(\\cocoasubrtf\d+)?\n)"));
    const QRegularExpression fontTable(
        QStringLiteral(R"(\{\\fonttbl(\\f\d+\\f(nil|swiss|roman|modern)\\fcharset0 [^;{}\\]+;)+\}\n)"));
    const QRegularExpression colorTable(
        QStringLiteral(R"(\n\{\\colortbl;\\red255\\green255\\blue255;((\\red\d+\\green\d+\\blue\d+;)*)\}\n)"));
    // An entry may be empty here, which is why the part before each ';' is optional; the device
    // colour in the colour table test below is written that way.
    const QRegularExpression expandedTable(QStringLiteral(
        R"(\n\{\\\*\\expandedcolortbl;;(((\\cs(srgb|genericrgb)(\\c\d+){3,4}|\\csgray(\\c\d+){1,2})?;)*)\}\n)"));
    const QRegularExpression paragraph(QStringLiteral(R"(\n\\pard((\\tq[rc])?\\tx\d+)+[^\n]*\n)"));
    const QRegularExpression unicodeEscape(QStringLiteral(R"(\\uc0\\u\d+ )"));
    const QRegularExpression latinEscape(QStringLiteral(R"(\\'[0-9a-f]{2})"));

    Dictionary black = withFont("Helvetica Neue", 16, {{NSForegroundColorAttributeName, Color::blackColor()}});
    const QByteArray ours = rtf(styled({{QStringLiteral("Caf\u00e9 \u25aa {x}\n"), black}}));
    const QByteArray macai = readSample("macai-Credits.rtf");
    const QByteArray credits = readSample("CoreTextRTF-Credits.rtf");

    for (const QByteArray* document : {&ours, &macai, &credits}) {
        // Latin-1 maps each byte to one character, so no byte is lost or merged before matching.
        const QString text = QString::fromLatin1(*document);
        EXPECT_TRUE(header.match(text).hasMatch()) << text.left(80).toStdString();
        EXPECT_TRUE(fontTable.match(text).hasMatch()) << text.left(200).toStdString();
        EXPECT_TRUE(colorTable.match(text).hasMatch()) << text.left(200).toStdString();
        EXPECT_TRUE(paragraph.match(text).hasMatch()) << text.left(400).toStdString();
        EXPECT_TRUE(text.endsWith(u'}'));
    }
    // These stricter checks cover our document and the first sample; the second sample is held
    // just to the general shape above.
    for (const QByteArray* document : {&ours, &macai}) {
        const QString text = QString::fromLatin1(*document);
        EXPECT_TRUE(text.contains(QStringLiteral("\n\\cocoatextscaling0\\cocoaplatform0{\\fonttbl")));
        const auto colors = colorTable.match(text);
        const auto expanded = expandedTable.match(text);
        ASSERT_TRUE(expanded.hasMatch()) << text.left(300).toStdString();
        // One expanded entry per colour entry.
        EXPECT_EQ(colors.captured(1).count(u';'), expanded.captured(1).count(u';'));
        EXPECT_TRUE(unicodeEscape.match(text).hasMatch());
    }
    EXPECT_TRUE(latinEscape.match(QString::fromLatin1(ours)).hasMatch());
    EXPECT_TRUE(ours.contains("\\f0\\fnil\\fcharset0 HelveticaNeue;"));
    EXPECT_TRUE(ours.contains("{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}"));
    EXPECT_TRUE(ours.contains("{\\*\\expandedcolortbl;;\\csgray\\c0;}"));
    EXPECT_TRUE(ours.contains("\\f0\\fs32 \\cf2 Caf\\'e9 \\uc0\\u9642  \\{x\\}\\\n}"));
}

// One text with its expected bytes; the name becomes part of the test's name.
struct EscapeCase {
    const char* name;
    QString text;
    QByteArray body;  // what follows the first run's controls
};

class Escapes : public ::testing::TestWithParam<EscapeCase> {};

// The body has to be the default paragraph, the first run's controls, the expected bytes and the
// closing brace, with nothing between them.
TEST_P(Escapes, WriteAsciiThatReadsBackToTheText)
{
    const EscapeCase& c = GetParam();
    const QByteArray document = rtf(AttributedString(c.text));
    const QByteArray prefix = kDefaultParagraph + "\n\\f0\\fs24 \\cf0 ";
    EXPECT_EQ(body(document), prefix + c.body + "}");
    // The cast matters: where char is signed, a byte above 0x7F would be negative and pass the
    // comparison.
    for (const char byte : document)
        ASSERT_LT(uchar(byte), 0x80);
}

INSTANTIATE_TEST_SUITE_P(
    RTFWriter, Escapes,
    ::testing::Values(
        EscapeCase{"braces", "a{b}c", "a\\{b\\}c"},
        EscapeCase{"backslashes", "C:\\dir\\", "C:\\\\dir\\\\"},
        EscapeCase{"controlLookalike", "\\par{\\b x}", "\\\\par\\{\\\\b x\\}"},
        EscapeCase{"tabIsLiteral", "a\tb", "a\tb"},
        EscapeCase{"paragraphs", "a\nb\r\nc\rd", "a\\\nb\\\nc\\\nd"},
        EscapeCase{"paragraphSeparator", QStringLiteral("a\u2029b"), "a\\\nb"},
        EscapeCase{"trailingNewline", "a\n", "a\\\n"},
        EscapeCase{"lineSeparator", QStringLiteral("a\u2028b"), "a\\line b"},
        EscapeCase{"latin1AsHex", QStringLiteral("\u00e9\u00fc\u00df\u00a0\u00ff"), "\\'e9\\'fc\\'df\\'a0\\'ff"},
        EscapeCase{"unicodeCountOncePerRun", QStringLiteral("\u20ac\u2014x\u0416"),
                   "\\uc0\\u8364 \\u8212 x\\u1046 "},
        EscapeCase{"aboveSignedRangeUnsigned", QStringLiteral("\uff0c"), "\\uc0\\u65292 "},
        EscapeCase{"surrogatePair", QStringLiteral("\U0001F680!"), "\\uc0\\u55357 \\u56960 !"},
        EscapeCase{"unicodeCountAgainAfterParagraph", QStringLiteral("\u0416\n\u0416"),
                   "\\uc0\\u1046 \\\n\\uc0\\u1046 "},
        EscapeCase{"loneSurrogateReplaced", QString(QChar(0xD83D)) + "x", "\\uc0\\u65533 x"},
        EscapeCase{"attachmentDropped", QStringLiteral("a\ufffcb"), "ab"},
        EscapeCase{"c1Controls", QStringLiteral("\u0085\u009f"), "\\uc0\\u133 \\u159 "},
        EscapeCase{"longPlainStretches", QString(600, u'a') + u'{' + QString(1100, u'b') + QStringLiteral("\u00e9"),
                   QByteArray(600, 'a') + "\\{" + QByteArray(1100, 'b') + "\\'e9"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(RTFWriter, EveryTextReadsBackUnchanged)
{
    // Random text over the awkward characters: what a reader gets back is
    // the text, with only the documented changes.
    const std::vector<char16_t> alphabet = {u'a', u' ', u'\\', u'{', u'}', u'\t', u'\n', u'\r', 0xE9, 0xA0,
                                            0x20AC, 0x2014, 0xFF0C, 0x2028, 0xFFFC, 0xD83D, 0xDE80, u';', u'0'};
    // The fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random() % alphabet.size()]);
        // Split into runs with a bold face now and then.
        AttributedString s(text, withFont("Helvetica", 12));
        // Bold starts at 1 and covers 0 to length - 2 units, so its end stays inside the text.
        // With length 5 the count is 0 to 3 and the last unit stays plain.
        if (length > 2)
            s.addAttribute(NSFontAttributeName, Font::fontWithName("Helvetica-Bold", 12),
                           Range{1, qint64(random() % (length - 1))});
        const RTFReadBack back(rtf(s));
        ASSERT_TRUE(back.ok()) << back.error().toStdString();

        // Built from the text alone, without regard to the bold range: a CR LF or a surrogate pair
        // cut by a run boundary still has to come back as if it were whole.
        QString expected;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // The CR is dropped and the LF added on the next turn, so the pair gives one line end.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                continue;
            if (c == u'\r')
                expected += u'\n';
            else if (c == QChar(0xFFFC))
                continue;
            else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                expected += c, expected += text[++i];
            else if (c.isSurrogate())
                expected += QChar(0xFFFD);
            else
                expected += c;
        }
        ASSERT_EQ(back.text(), expected) << rtf(s).toStdString();
    }
}

// Names given with spaces, such as "Helvetica Neue Bold", have to appear in the table in their
// hyphenated form, HelveticaNeue-Bold. Each case's name is also its text, so its run can be found
// again later.
TEST(RTFWriter, FontsByPostScriptNameInOrderOfFirstUse)
{
    struct Case {
        const char* name;
        QByteArray entry;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {"Helvetica Neue", "\\fnil\\fcharset0 HelveticaNeue;", false, false},
        {"Helvetica Neue Bold", "\\fnil\\fcharset0 HelveticaNeue-Bold;", true, false},
        {"HelveticaNeue-Italic", "\\fnil\\fcharset0 HelveticaNeue-Italic;", false, true},
        {"Helvetica", "\\fswiss\\fcharset0 Helvetica;", false, false},
        {"Times-Roman", "\\froman\\fcharset0 Times-Roman;", false, false},
        {"Courier", "\\fmodern\\fcharset0 Courier;", false, false},
        {"Menlo-Regular", "\\fnil\\fcharset0 Menlo-Regular;", false, false},
        {"Avenir Next Demi Bold", "\\fnil\\fcharset0 AvenirNext-DemiBold;", true, false},
    };
    AttributedString s;
    for (const Case& c : cases)
        s.appendAttributedString(AttributedString(c.name, withFont(c.name, 14)));
    // Uses the first font once more, which must not add an entry.
    s.appendAttributedString(AttributedString("again", withFont("Helvetica Neue", 14)));
    const QByteArray document = rtf(s);
    QByteArray table = "{\\fonttbl";
    for (int i = 0; i < int(std::size(cases)); ++i)
        table += "\\f" + QByteArray::number(i) + cases[i].entry;
    // The closing brace right after the eighth entry shows that the table ends there.
    EXPECT_TRUE(document.contains(table + "}\n")) << document.toStdString();
    // The run before is bold, so going back to \f0 also needs \b0. The size has not changed, so
    // there is no \fs.
    EXPECT_TRUE(document.endsWith("\n\\f0\\b0 again}")) << document.toStdString();

    const RTFReadBack back(document);
    ASSERT_TRUE(back.ok());
    for (const RTFReadBack::Run& run : back.runs()) {
        // "again" matches no case and is passed over. The other runs stay separate, because their
        // font names differ and the reader does not merge them.
        const auto it = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const Case& c) { return run.text == c.name; });
        if (it == std::end(cases))
            continue;
        EXPECT_EQ(run.bold, it->bold) << it->name;
        EXPECT_EQ(run.italic, it->italic) << it->name;
        // 14 points are 28 half points.
        EXPECT_EQ(run.halfPoints, 28);
    }
}

// One colour from each of several constructors, so that both tables show how a space is written.
TEST(RTFWriter, ColourTablesInOrderOfFirstUseWithTheirSpaces)
{
    const Color colors[] = {
        Color::colorWithCalibratedRed(0.2, 0.4, 0.6, 1),
        Color::colorWithSRGBRed(1, 0.5, 0, 1),
        Color::colorWithCalibratedWhite(0.5, 1),
        Color::colorWithDeviceRed(0, 1, 0, 1),
        Color::colorWithGenericRed(0, 0, 0, 0.85),
    };
    AttributedString s;
    for (const Color& c : colors)
        s.appendAttributedString(AttributedString("x", {{NSForegroundColorAttributeName, c}}));
    // Used again, as text and as background: no new entry.
    s.appendAttributedString(AttributedString("y", {{NSBackgroundColorAttributeName, colors[0]},
                                                    {NSForegroundColorAttributeName, colors[1]}}));
    // The colours take numbers 2 to 6, after the automatic and the white entry. Both grey 0.5 and
    // the green channel 0.5 become 128.
    const QByteArray document = rtf(s);
    EXPECT_TRUE(document.contains("{\\colortbl;\\red255\\green255\\blue255;\\red51\\green102\\blue153;"
                                  "\\red255\\green128\\blue0;\\red128\\green128\\blue128;\\red0\\green255\\blue0;"
                                  "\\red0\\green0\\blue0;}\n"))
        << document.toStdString();
    // Components are in 100000ths, so 0.2 is \c20000. The device colour has an empty entry, seen
    // as ";;", and the alpha of 0.85 is a fourth component, \c85000; the colours with alpha 1 show
    // none.
    EXPECT_TRUE(document.contains("{\\*\\expandedcolortbl;;\\csgenericrgb\\c20000\\c40000\\c60000;"
                                  "\\cssrgb\\c100000\\c50000\\c0;\\csgray\\c50000;;\\csgenericrgb\\c0\\c0\\c0\\c85000;}\n"))
        << document.toStdString();
    // The fifth colour is \cf6. The last run then refers to existing entries: colours[1] as text
    // is \cf3 and colours[0] as background is \cb2.
    EXPECT_TRUE(body(document).endsWith("\\cf6 x\\cf3 \\cb2 y}")) << document.toStdString();
}

// Writes the same letter once with the catalog colour and once with its resolved form; the two
// documents have to be equal to the byte, tables included.
TEST(RTFWriter, CatalogColoursGoAsTheColourTheyStandFor)
{
    const Color text = Color::textColor();
    const Color resolved = text.resolved();
    const QByteArray viaCatalog = rtf(AttributedString("x", {{NSForegroundColorAttributeName, text}}));
    const QByteArray direct = rtf(AttributedString("x", {{NSForegroundColorAttributeName, resolved}}));
    EXPECT_EQ(viaCatalog, direct);
}

TEST(RTFWriter, UnderlineAndStrikethroughStyles)
{
    const Color red = Color::colorWithCalibratedRed(1, 0, 0, 1);
    const AttributedString s = styled({
        {"a", {{NSUnderlineStyleAttributeName, NSUnderlineStyleDouble}}},
        {"b", {{NSUnderlineStyleAttributeName, NSUnderlineStyleThick}}},
        {"c", {{NSUnderlineStyleAttributeName, NSUnderlineStyleSingle | NSUnderlineByWord}}},
        {"d", {{NSUnderlineStyleAttributeName, NSUnderlineStyleSingle}, {NSUnderlineColorAttributeName, red}}},
        {"e", {{NSUnderlineStyleAttributeName, NSUnderlineStyleSingle}}},
        {"f", {{NSStrikethroughStyleAttributeName, NSUnderlineStyleDouble}}},
        {"g", {{NSStrikethroughStyleAttributeName, NSUnderlineStyleSingle}, {NSStrikethroughColorAttributeName, red}}},
        {"h", {}},
    });
    EXPECT_EQ(body(rtf(s)), kDefaultParagraph +
                                "\n\\f0\\fs24 \\cf0 \\uldb a\\ulth b\\ulw c\\ul \\ulc2 d\\ul \\ulc0 e\\ulnone \\strike "
                                "\\striked1 \\strikec0 f\\strike \\strikec2 g\\strike0\\striked0 h}");
}

// Lengths are written in twips, 20 to a point: the tab at 100.5 becomes \tx2010 and the spacing of
// 12 becomes \sa240.
TEST(RTFWriter, ParagraphStylesStartANewParagraphDefinition)
{
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    ParagraphStyle indented;
    indented.tabStops = {{TextAlignment::Left, 36}, {TextAlignment::Right, 72}, {TextAlignment::Center, 100.5}};
    indented.headIndent = 36;
    // \fi is relative to the head indent, so a first line at 0 with a head indent of 36 points
    // gives 0 - 36, written as \fi-720.
    indented.firstLineHeadIndent = 0;
    // A tail indent of -18 is measured from the right edge and comes out as the positive \ri360.
    indented.tailIndent = -18;
    indented.paragraphSpacingBefore = 6;
    indented.paragraphSpacing = 12;
    indented.alignment = TextAlignment::Justified;
    const AttributedString s = styled({
        {"Title\n", {{NSParagraphStyleAttributeName, centred}}},
        {"one\ntwo\n", {{NSParagraphStyleAttributeName, indented}}},
        {"plain", {}},
    });
    // "one" and "two" share a style, so there is one \pard for both. A left tab has no prefix,
    // while right and centre tabs have \tqr and \tqc. After a new definition the colour is set
    // again, but font and size are not.
    const QByteArray expected =
        "\\pard\\tx560\\tx1120\\tx1680\\tx2240\\tx2800\\tx3360\\tx3920\\tx4480\\tx5040\\tx5600\\tx6160\\tx6720"
        "\\pardirnatural\\qc\\partightenfactor0\n"
        "\n\\f0\\fs24 \\cf0 Title\\\n"
        "\\pard\\tx720\\tqr\\tx1440\\tqc\\tx2010\\li720\\fi-720\\ri360\\sb120\\sa240\\pardirnatural\\qj"
        "\\partightenfactor0\n"
        "\\cf0 one\\\ntwo\\\n" +
        kDefaultParagraph + "\\cf0 plain}";
    EXPECT_EQ(body(rtf(s)), expected);
}

// The first target holds a quote, braces and a backslash. The quote has to become %22, or it would
// end the HYPERLINK argument early; braces and backslash are escaped as in text, so the group
// structure stays intact.
TEST(RTFWriter, LinksAreFieldsThatCannotCarryRTFOfTheirOwn)
{
    const AttributedString s = styled({
        {"see ", {}},
        {"here", {{NSLinkAttributeName, "x\"}}{\\rtf1 evil}"}}},
        {" and ", {}},
        {"there\n", {{NSLinkAttributeName, *Url::URLWithString("https://example.com/a%20b")}}},
        {"next", {{NSLinkAttributeName, *Url::URLWithString("https://example.com/a%20b")}}},
    });
    const QByteArray document = rtf(s);
    // "there" and "next" have the same target, but each has its own field, because the paragraph
    // break between them is written outside. The %20 stays as it is and is not encoded a second
    // time.
    EXPECT_TRUE(body(document).endsWith(
        "see {\\field{\\*\\fldinst{HYPERLINK \"x%22\\}\\}\\{\\\\rtf1 evil\\}\"}}{\\fldrslt here}} and "
        "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a%20b\"}}{\\fldrslt there}}\\\n"
        "{\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a%20b\"}}{\\fldrslt next}}}"))
        << document.toStdString();
    const RTFReadBack back(document);
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    EXPECT_EQ(back.text(), "see here and there\nnext");
    std::vector<std::pair<QString, QString>> links;
    // The line end after "there" carries no link when read back, so three runs are left.
    for (const RTFReadBack::Run& run : back.runs())
        if (!run.link.isEmpty())
            links.emplace_back(run.text, run.link);
    const std::vector<std::pair<QString, QString>> expected = {
        {"here", "x%22}}{\\rtf1 evil}"}, {"there", "https://example.com/a%20b"}, {"next", "https://example.com/a%20b"}};
    EXPECT_EQ(links, expected);
}

// A single run with two line ends gives three complete fields, and each break is written after the
// closing braces of the field before it.
TEST(RTFWriter, ALinkedRunOverParagraphsOpensItsFieldInEach)
{
    const AttributedString s = styled({{"one\ntwo\nthree", {{NSLinkAttributeName, "https://a.example/"}}}});
    // Leaving a field restores what was in force before it, so each one
    // sets the run's controls again.
    const QByteArray field = "{\\field{\\*\\fldinst{HYPERLINK \"https://a.example/\"}}{\\fldrslt \n\\f0\\fs24 \\cf0 ";
    EXPECT_TRUE(body(rtf(s)).endsWith(field + "one}}\\\n" + field + "two}}\\\n" + field + "three}}}"))
        << rtf(s).toStdString();
}

// Bold, underline and the second font are set inside the \fldrslt group, so "c" follows the
// closing braces with no control words at all.
TEST(RTFWriter, FormattingInsideALinkEndsWithIt)
{
    Dictionary link{{NSLinkAttributeName, "https://a.example/"},
                    {NSUnderlineStyleAttributeName, NSUnderlineStyleSingle},
                    {NSFontAttributeName, Font::fontWithName("Helvetica-Bold", 12)}};
    const AttributedString s = styled({{"a", {}}, {"b", link}, {"c", {}}});
    // After the group closes the reader is back at plain text: nothing to undo.
    EXPECT_TRUE(rtf(s).endsWith("a{\\field{\\*\\fldinst{HYPERLINK \"https://a.example/\"}}{\\fldrslt \n\\f1\\b \\ul "
                                "b}}c}"))
        << rtf(s).toStdString();
}

// A range is cut to the text it overlaps, and one that overlaps nothing gives the document for
// empty text.
TEST(RTFWriter, RangesAndEmptyText)
{
    const AttributedString s = styled({{"abc", withFont("Times-Roman", 10)}, {"def", withFont("Courier", 10)}});
    const QByteArray middle = RTFWriter::RTFFromRange(s, Range{2, 2}, {});
    // The range covers "c" and "d", one from each run, so both fonts are in the table.
    EXPECT_TRUE(middle.contains("{\\fonttbl\\f0\\froman\\fcharset0 Times-Roman;\\f1\\fmodern\\fcharset0 Courier;}"));
    EXPECT_EQ(RTFReadBack(middle).text(), "cd");
    EXPECT_EQ(RTFReadBack(RTFWriter::RTFFromRange(s, Range{4, 100}, {})).text(), "ef");
    // The end counts from the given start: -5 + 7 is 2, which leaves "ab".
    EXPECT_EQ(RTFReadBack(RTFWriter::RTFFromRange(s, Range{-5, 7}, {})).text(), "ab");
    // Ranges whose end lies beyond what a number holds.
    EXPECT_EQ(RTFReadBack(RTFWriter::RTFFromRange(s, Range{1, Range::NotFound}, {})).text(), "bcdef");
    EXPECT_EQ(RTFReadBack(RTFWriter::RTFFromRange(s, Range{-3, Range::NotFound}, {})).text(), "abcdef");

    // Even without text the header and all three tables are there. The font table has no entries,
    // the colour tables keep their two fixed ones, and there is no \pard.
    const QByteArray expectedEmpty = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2822\n"
                                     "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl}\n"
                                     "{\\colortbl;\\red255\\green255\\blue255;}\n"
                                     "{\\*\\expandedcolortbl;;}\n}";
    EXPECT_EQ(rtf(AttributedString()), expectedEmpty);
    EXPECT_EQ(RTFWriter::RTFFromRange(s, Range{10, 3}, {}), expectedEmpty);
    EXPECT_EQ(RTFWriter::RTFFromRange(s, Range{Range::NotFound, 1}, {}), expectedEmpty);
    EXPECT_EQ(RTFWriter::RTFFromRange(s, Range{Range::NotFound, Range::NotFound}, {}), expectedEmpty);
    // Shows that the expected bytes themselves have balanced groups.
    EXPECT_TRUE(RTFReadBack(expectedEmpty).ok());
}

// The defaults are written out: the font gets a table entry and 12 points become \fs24, so a
// reader need not assume either.
TEST(RTFWriter, TextWithoutAFontIsHelvetica12)
{
    const QByteArray document = rtf(AttributedString("x"));
    EXPECT_TRUE(document.contains("{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}"));
    EXPECT_TRUE(document.endsWith("\n\\f0\\fs24 \\cf0 x}"));
}

// Sizes are doubled, so 10.5 points can be written exactly, as \fs21. When just the size changes,
// \fs stands alone without a new \f.
TEST(RTFWriter, HalfPointSizes)
{
    const AttributedString s = styled({{"a", withFont("Helvetica", 10.5)}, {"b", withFont("Helvetica", 16)},
                                       {"c", withFont("Helvetica", 72)}});
    EXPECT_TRUE(body(rtf(s)).endsWith("\\f0\\fs21 \\cf0 a\\fs32 b\\fs144 c}")) << rtf(s).toStdString();
}

TEST(RTFWriter, WriteFailsCleanlyOnADeviceThatRefuses)
{
    QBuffer readOnly;
    // QIODevice refuses to write to a device opened for reading, which makes writeToDevice() fail
    // without a real disk error.
    readOnly.open(QIODevice::ReadOnly);
    QString error;
    EXPECT_FALSE(RTFWriter::writeToDevice(AttributedString("x"), readOnly, &error));
    EXPECT_FALSE(error.isEmpty());

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(RTFWriter::writeToDevice(AttributedString("x"), buffer, &error));
    // Writing to a device and asking for the bytes have to give the same document.
    EXPECT_EQ(buffer.data(), rtf(AttributedString("x")));
}

}  // namespace
