// Our RTF read by a real RTF reader: unrtf converts it with a tag file that
// marks bold, italic, underline, strikethrough, size and colour, and the
// result must give back the text and the formatting of every character.
// unrtf skips one character after each \u escape whatever \uc says and keeps
// only half of a surrogate pair, so these cases stay within Latin-1; the
// other escapes are checked on our own output in RTFWriterTest. It also
// collapses runs of spaces, so both sides are compared with single spaces.

#include "platform/core/rtf/RTFWriter.h"

#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

// Lives in the global namespace, like QString itself, because googletest finds PrintTo by
// argument-dependent lookup; failures then show readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace platform;

namespace {

// Values of the tag file start with a tab; '%' stands for the value.
const char* const kTagFile = R"(comment_begin
	«comment»
comment_end
	«/comment»
bold_begin
	«b»
bold_end
	«/b»
italic_begin
	«i»
italic_end
	«/i»
underline_begin
	«ul»
underline_end
	«/ul»
strikethru_begin
	«s»
strikethru_end
	«/s»
fontsize_begin
	«size %»
fontsize_end
	«/size»
foreground_begin
	«color %»
foreground_end
	«/color»
line_break
	«br»
unisymbol_print
	«u%»
)";

// The defaults are what a character has when no tag or attribute says otherwise. Sizes are whole
// points, as the size tag is read with toInt().
struct Format {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int size = 12;
    QString color = QStringLiteral("#000000");
    friend bool operator==(const Format&, const Format&) = default;
};

// Used by googletest when two formats differ; a bold 14 point character in black prints as "bold
// 14pt #000000".
std::ostream& operator<<(std::ostream& os, const Format& f)
{
    return os << (f.bold ? "bold " : "") << (f.italic ? "italic " : "") << (f.underline ? "underline " : "")
              << (f.strikethrough ? "struck " : "") << f.size << "pt " << f.color.toStdString();
}

// The text, and the format of each character other than a line end.
struct Reading {
    QString text;
    std::vector<Format> formats;
};

QString hexColor(const Color& color)
{
    auto channel = [](double c) { return QStringLiteral("%1").arg(int(std::lround(c * 255)), 2, 16, QChar(u'0')); };
    const Color c = color.resolved();
    return "#" + channel(c.redComponent()) + channel(c.greenComponent()) + channel(c.blueComponent());
}

// Builds the wanted reading straight from the attributes, without going through RTF. Characters
// are UTF-16 units, and formats gets one entry for each of them except '\n'.
Reading expectedReading(const AttributedString& s)
{
    Reading r;
    for (qint64 i = 0; i < s.length(); ++i) {
        const QChar c = s.string().at(i);
        r.text += c;
        if (c == u'\n')
            continue;
        const Dictionary attributes = s.attributesAtIndex(i);
        // Text without a font attribute is expected in the default font, and text without a colour
        // keeps the black of Format.
        const Font* given = attributes.value(NSFontAttributeName).as<Font>();
        const Font font = given ? *given : Font::defaultFont();
        Format f;
        f.bold = font.isBold();
        f.italic = font.isItalic();
        f.size = int(std::lround(font.pointSize()));
        f.underline = attributes.value(NSUnderlineStyleAttributeName).intValue() != 0;
        f.strikethrough = attributes.value(NSStrikethroughStyleAttributeName).intValue() != 0;
        if (const Color* color = attributes.value(NSForegroundColorAttributeName).as<Color>())
            f.color = hexColor(*color);
        r.formats.push_back(f);
    }
    return r;
}

// Replays unrtf's marked-up output: a tag changes the current formatting, and the text between
// tags takes the formatting in force at that point. The result has the same layout as
// expectedReading(), so the two can be compared entry by entry.
Reading parseUnrtf(const QString& output)
{
    static const QRegularExpression tag(QStringLiteral("«([^»]*)»"));
    Reading r;
    // Counters rather than flags, so that nested tags of one kind stay on until the last of them
    // closes.
    int bold = 0, italic = 0, underline = 0, strike = 0;
    // Sizes and colours nest, so a closing tag has to bring back the previous value. The first
    // entry is the default and is never popped, which keeps back() valid even with a surplus
    // closing tag.
    std::vector<int> sizes{12};
    std::vector<QString> colors{QStringLiteral("#000000")};
    bool inComment = false;
    // Text inside a comment is dropped here. A line end goes into the text but gets no format, the
    // same rule as in expectedReading().
    auto addCharacter = [&](QChar c) {
        if (inComment)
            return;
        r.text += c;
        if (c == u'\n')
            return;
        r.formats.push_back(
            {bold > 0, italic > 0, underline > 0, strike > 0, sizes.back(), colors.back()});
    };
    qsizetype pos = 0;
    auto it = tag.globalMatch(output);
    // Adds the stretch from pos, the end of the previous tag, up to end. Real paragraph breaks
    // come as the "br" tag, so '\n' in the output is layout and is left out.
    auto addText = [&](qsizetype end) {
        for (qsizetype i = pos; i < end; ++i)
            if (output[i] != u'\n')  // unrtf's own line ends
                addCharacter(output[i]);
    };
    while (it.hasNext()) {
        const auto m = it.next();
        // The text before the tag has to be added before the tag takes effect; otherwise the last
        // stretch before "/b" would lose its bold.
        addText(m.capturedStart());
        pos = m.capturedEnd();
        const QString t = m.captured(1);
        // The order of the tests matters: "ul" has to be tried before the general 'u' test at the
        // end, which reads the rest of the tag as a character code.
        if (t == u"comment")
            inComment = true;
        else if (t == u"/comment")
            inComment = false;
        else if (t == u"b")
            ++bold;
        else if (t == u"/b")
            --bold;
        else if (t == u"i")
            ++italic;
        else if (t == u"/i")
            --italic;
        else if (t == u"ul")
            ++underline;
        else if (t == u"/ul")
            --underline;
        else if (t == u"s")
            ++strike;
        else if (t == u"/s")
            --strike;
        else if (t.startsWith(u"size "))
            sizes.push_back(t.mid(5).toInt());
        else if (t == u"/size" && sizes.size() > 1)
            sizes.pop_back();
        else if (t.startsWith(u"color "))
            colors.push_back(t.mid(6).toLower());
        else if (t == u"/color" && colors.size() > 1)
            colors.pop_back();
        else if (t == u"br")
            addCharacter(u'\n');
        else if (t.startsWith(u'u'))
            addCharacter(QChar(char16_t(t.mid(1).toUInt())));
    }
    // Text after the last tag, or the whole output if there are no tags.
    addText(output.size());
    return r;
}

// Reduces each run of spaces to its first space and keeps that one's format. The text "a  b" has
// formats 0 to 3 and becomes "a b" with formats 0, 1 and 3.
Reading withSingleSpaces(const Reading& r)
{
    Reading out;
    size_t format = 0;
    for (qsizetype i = 0; i < r.text.size(); ++i) {
        const QChar c = r.text[i];
        // Compares with the input, not with what has been kept, so three spaces also become one.
        const bool repeatedSpace = c == u' ' && i > 0 && r.text[i - 1] == u' ';
        if (!repeatedSpace) {
            out.text += c;
            if (c != u'\n')
                out.formats.push_back(r.formats[format]);
        }
        // Counts dropped spaces too, or the formats after them would belong to the wrong
        // characters. Line ends have no format and do not count.
        if (c != u'\n')
            ++format;
    }
    return out;
}

// Finds unrtf and writes the tag file before each test; read() then takes one document through the
// program.
class UnrtfReadsOurRTF : public ::testing::Test {
protected:
    void SetUp() override
    {
        unrtf_ = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        // A fatal failure in SetUp() keeps the test body from running, so read() is not reached
        // without a program to start.
        ASSERT_FALSE(unrtf_.isEmpty()) << "unrtf is not installed (scripts/setup.sh installs it)";
        folder_ = kqtest::makeTemporaryFolder(QStringLiteral("unrtf"));
        // The base name has to match the "-t kqruns" argument in read(), and the folder its "-P"
        // argument.
        QFile tags(folder_ + "/kqruns.conf");
        ASSERT_TRUE(tags.open(QIODevice::WriteOnly));
        tags.write(kTagFile);
    }

    // The checks are EXPECT, since ASSERT needs a function returning void; after a failure the
    // reading is whatever output there was.
    Reading read(const QByteArray& rtf)
    {
        QFile file(folder_ + "/case.rtf");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(rtf);
        // unrtf opens the file by name, so the bytes have to be written out before it starts.
        file.close();
        QProcess process;
        process.start(unrtf_, {QStringLiteral("-P"), folder_, QStringLiteral("-t"), QStringLiteral("kqruns"),
                               file.fileName()});
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return parseUnrtf(QString::fromUtf8(process.readAllStandardOutput()));
    }

    QString unrtf_;
    QString folder_;
};

Dictionary font(const QString& name, double size, Dictionary more = {})
{
    more.set(NSFontAttributeName, Font::fontWithName(name, size));
    return more;
}

// One document, made by appending the pieces in order; the name shows up in failure messages.
struct Case {
    const char* name;
    std::vector<std::pair<QString, Dictionary>> pieces;
};

TEST_F(UnrtfReadsOurRTF, TextAndFormatOfEveryRun)
{
    const Color black = Color::blackColor();
    // The colours cover several colour spaces, and "auto" without a colour has to read the same as
    // explicit black. In "bracesAndBackslashes" the text looks like RTF, and "\b" in it must come
    // back as characters and not turn anything bold.
    const Case cases[] = {
        {"plain", {{"Hello, world.", {}}}},
        {"bold", {{"Bold", font("Helvetica-Bold", 12)}, {" and plain", font("Helvetica", 12)}}},
        {"italic", {{"Italic", font("Helvetica-Oblique", 12)}, {" and plain", font("Helvetica", 12)}}},
        {"boldItalic",
         {{"both", font("Helvetica Neue Bold Italic", 14)}, {" bold", font("Helvetica Neue Bold", 14)},
          {" none", font("Helvetica Neue", 14)}}},
        {"sizes",
         {{"ten ", font("Helvetica", 10)},
          {"twelve ", font("Helvetica", 12)},
          {"sixteen ", font("Helvetica Neue", 16)},
          {"twenty-four ", font("Times-Roman", 24)},
          {"thirty-six", font("Courier", 36)}}},
        {"colours",
         {{"red ", {{NSForegroundColorAttributeName, Color::colorWithCalibratedRed(1, 0, 0, 1)}}},
          {"green ", {{NSForegroundColorAttributeName, Color::colorWithSRGBRed(0, 0.5, 0, 1)}}},
          {"grey ", {{NSForegroundColorAttributeName, Color::colorWithCalibratedWhite(0.5, 1)}}},
          {"device ", {{NSForegroundColorAttributeName, Color::colorWithDeviceRed(0.2, 0.4, 0.6, 1)}}},
          {"auto ", {}},
          {"black", {{NSForegroundColorAttributeName, black}}}}},
        {"latin1", {{QStringLiteral("Caf\u00e9 cr\u00e8me, Gr\u00f6\u00dfe \u00a9 \u00bfqu\u00e9?"), {}}}},
        {"bracesAndBackslashes", {{"{a} \\ b \\par {\\b not bold}", {}}}},
        {"paragraphs", {{"one\ntwo\n\nthree", font("Helvetica", 12)}, {"\nbold", font("Helvetica-Bold", 12)}}},
        {"underlineAndStrike",
         {{"under", {{NSUnderlineStyleAttributeName, NSUnderlineStyleSingle}}},
          {" struck", {{NSStrikethroughStyleAttributeName, NSUnderlineStyleSingle}}},
          {" plain", {}}}},
        {"preview",
         {{"\n     Plan\n\n     -  ", font("Helvetica Neue", 16, {{NSForegroundColorAttributeName, black}})},
          {"Buy milk", font("HelveticaNeue-Bold", 16, {{NSForegroundColorAttributeName, black}})},
          {" [Home]\n\n", font("Helvetica Neue", 16, {{NSForegroundColorAttributeName, black}})}}},
    };
    for (const Case& c : cases) {
        AttributedString s;
        for (const auto& [text, attributes] : c.pieces)
            s.appendAttributedString(AttributedString(text, attributes));
        const Reading expected = withSingleSpaces(expectedReading(s));
        const Reading actual = withSingleSpaces(read(RTFWriter::RTFFromAttributedString(s)));
        EXPECT_EQ(actual.text, expected.text) << c.name;
        // Fatal because the loop below indexes both lists with one counter.
        ASSERT_EQ(actual.formats.size(), expected.formats.size()) << c.name;
        for (size_t i = 0; i < expected.formats.size(); ++i)
            EXPECT_EQ(actual.formats[i], expected.formats[i]) << c.name << " at character " << i;
    }
}

}  // namespace
