#include "platform/core/rtf/RTFWriter.h"

#include "platform/core/rtf/RTFColorTable.h"
#include "platform/core/rtf/RTFFontTable.h"
#include "platform/core/rtf/RTFText.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"

#include <QIODevice>

#include <cmath>
#include <optional>

namespace platform {

namespace {

// The text-system version our header names. Readers only use it to tell
// writers apart.
constexpr const char* kCocoaRTFVersion = "2822";

QByteArray twips(double points)
{
    return QByteArray::number(qint64(std::llround(points * 20.0)));
}

// CR LF ends one paragraph, at its LF, even where a run boundary falls
// between the two.
bool endsParagraphAt(const QString& text, qint64 index, qint64 end)
{
    const char16_t c = text.at(index).unicode();
    if (c == u'\r')
        return !(index + 1 < end && text.at(index + 1) == u'\n');
    return c == u'\n' || c == 0x2029;
}

RTFColorTable::Entry colorEntry(const Color& color)
{
    // Catalog colours have no RTF form; they go as the colour they stand for.
    const Color c = color.resolved();
    RTFColorTable::Entry entry;
    entry.alpha = c.alphaComponent();
    if (c.isWhite()) {
        entry.space = RTFColorTable::Space::Gray;
        entry.red = entry.green = entry.blue = c.whiteComponent();
        return entry;
    }
    entry.red = c.redComponent();
    entry.green = c.greenComponent();
    entry.blue = c.blueComponent();
    switch (c.colorSpace()) {
    case Color::Space::CalibratedRGB:
    case Color::Space::GenericRGB:
        entry.space = RTFColorTable::Space::GenericRGB;
        break;
    case Color::Space::SRGB:
        entry.space = RTFColorTable::Space::SRGB;
        break;
    default:
        // Device RGB has no keyword of its own: the 8-bit entry carries it.
        entry.space = RTFColorTable::Space::Unnamed;
        break;
    }
    return entry;
}

// The character controls in force at a point of the output.
struct CharacterFormat {
    int font = -1;
    int halfPoints = -1;
    bool bold = false;
    bool italic = false;
    int foreground = -1;  // -1: not written yet, so the next run writes \cf
    int background = 0;
    int underline = 0;
    int underlineColor = 0;
    int strikethrough = 0;
    int strikethroughColor = 0;
};

QByteArray underlineKeyword(int style)
{
    if (style & NSUnderlineByWord)
        return "\\ulw";
    switch (style & 0xFF) {
    case NSUnderlineStyleThick:
        return "\\ulth";
    case NSUnderlineStyleDouble:
        return "\\uldb";
    default:
        return "\\ul";
    }
}

QByteArray paragraphControls(const ParagraphStyle& style)
{
    QByteArray out = "\\pard";
    for (const TextTab& tab : style.tabStops) {
        if (tab.alignment == TextAlignment::Right)
            out += "\\tqr";
        else if (tab.alignment == TextAlignment::Center)
            out += "\\tqc";
        out += "\\tx" + twips(tab.location);
    }
    if (style.defaultTabInterval > 0)
        out += "\\pardeftab" + twips(style.defaultTabInterval);
    if (style.headIndent != 0)
        out += "\\li" + twips(style.headIndent);
    if (style.firstLineHeadIndent != style.headIndent)
        out += "\\fi" + twips(style.firstLineHeadIndent - style.headIndent);
    // A positive tail indent counts from the leading margin, which RTF cannot say.
    if (style.tailIndent < 0)
        out += "\\ri" + twips(-style.tailIndent);
    if (style.paragraphSpacingBefore != 0)
        out += "\\sb" + twips(style.paragraphSpacingBefore);
    if (style.paragraphSpacing != 0)
        out += "\\sa" + twips(style.paragraphSpacing);
    if (style.lineSpacing != 0)
        out += "\\slleading" + twips(style.lineSpacing);
    switch (style.baseWritingDirection) {
    case WritingDirection::Natural:
        out += "\\pardirnatural";
        break;
    case WritingDirection::LeftToRight:
        out += "\\ltrpar";
        break;
    case WritingDirection::RightToLeft:
        out += "\\rtlpar";
        break;
    }
    switch (style.alignment) {
    case TextAlignment::Left:
        out += "\\ql";
        break;
    case TextAlignment::Right:
        out += "\\qr";
        break;
    case TextAlignment::Center:
        out += "\\qc";
        break;
    case TextAlignment::Justified:
        out += "\\qj";
        break;
    case TextAlignment::Natural:
        break;
    }
    return out + "\\partightenfactor0\n";
}

// Builds the body while collecting the font and colour tables, which go in
// front of it.
class DocumentBuilder {
public:
    QByteArray build(const AttributedString& string, Range range);

private:
    struct Segment {
        const Dictionary& attributes;
        qint64 start = 0;
        qint64 end = 0;
    };

    // What a run's attributes come to, worked out at its first segment: a
    // run is cut at every paragraph end, and its segments all share it.
    struct RunStyle {
        CharacterFormat format;
        std::optional<QString> link;
        ParagraphStyle paragraph;
    };

    CharacterFormat formatOf(const Dictionary& attributes);
    std::optional<QString> linkOf(const Dictionary& attributes) const;
    int colorIndex(const Dictionary& attributes, const QString& key);
    const RunStyle& runStyle(const Dictionary& attributes);
    void startParagraph(const ParagraphStyle& style);
    void writeSegment(const QString& text, const Segment& segment);
    void writeControls(const CharacterFormat& target);
    void openLink(const QString& url);
    void closeLink();

    RTFFontTable fonts_;
    RTFColorTable colors_;
    QByteArray body_;
    CharacterFormat current_;
    CharacterFormat beforeLink_;
    std::optional<QString> openLink_;
    std::optional<ParagraphStyle> paragraphStyle_;
    std::optional<RunStyle> runStyle_;  // of the run being written
    bool atParagraphStart_ = true;
    qint64 rangeEnd_ = 0;
};

QByteArray DocumentBuilder::build(const AttributedString& string, Range range)
{
    const QString& text = string.string();
    rangeEnd_ = range.max();
    // Cut every run at paragraph ends, so a paragraph can start with \pard.
    string.enumerateAttributes(range, [&](const Dictionary& attributes, Range runRange, bool*) {
        runStyle_.reset();
        qint64 start = runRange.location;
        const qint64 end = runRange.max();
        for (qint64 i = start; i < end; ++i) {
            if (!endsParagraphAt(text, i, rangeEnd_))
                continue;
            writeSegment(text, {attributes, start, i + 1});
            start = i + 1;
        }
        if (start < end)
            writeSegment(text, {attributes, start, end});
    });
    closeLink();

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\cocoartf";
    out += kCocoaRTFVersion;
    out += "\n\\cocoatextscaling0\\cocoaplatform0";
    out += fonts_.rtf() + '\n';
    out += colors_.colorTable() + '\n';
    out += colors_.expandedColorTable() + '\n';
    out += body_;
    out += '}';
    return out;
}

void DocumentBuilder::writeSegment(const QString& text, const Segment& segment)
{
    const RunStyle& style = runStyle(segment.attributes);
    if (atParagraphStart_)
        startParagraph(style.paragraph);

    if (style.link != openLink_) {
        closeLink();
        if (style.link)
            openLink(*style.link);
    }
    writeControls(style.format);

    const bool endsParagraph = endsParagraphAt(text, segment.end - 1, rangeEnd_);
    const qint64 contentEnd = endsParagraph ? segment.end - 1 : segment.end;
    bool unicodeCountSet = false;
    RTFText::append(body_, text, segment.start, contentEnd, unicodeCountSet);
    if (endsParagraph) {
        // A field does not reach over a paragraph end.
        closeLink();
        body_ += "\\\n";
        atParagraphStart_ = true;
    }
}

// The tables get their entries in the order the runs first use them, as
// when every segment looked its attributes up.
const DocumentBuilder::RunStyle& DocumentBuilder::runStyle(const Dictionary& attributes)
{
    if (!runStyle_) {
        const ParagraphStyle* given = attributes.value(NSParagraphStyleAttributeName).as<ParagraphStyle>();
        runStyle_ = RunStyle{formatOf(attributes), linkOf(attributes),
                             given ? *given : ParagraphStyle::defaultParagraphStyle()};
    }
    return *runStyle_;
}

// Writes \pard when the paragraph's style differs from the one before.
void DocumentBuilder::startParagraph(const ParagraphStyle& style)
{
    atParagraphStart_ = false;
    if (paragraphStyle_ && *paragraphStyle_ == style)
        return;
    const bool first = !paragraphStyle_;
    paragraphStyle_ = style;
    body_ += paragraphControls(style);
    // The original repeats the text colour after each later \pard.
    if (!first)
        current_.foreground = -1;
}

CharacterFormat DocumentBuilder::formatOf(const Dictionary& attributes)
{
    const Font* given = attributes.value(NSFontAttributeName).as<Font>();
    const Font font = given ? *given : Font::defaultFont();
    CharacterFormat format;
    format.font = fonts_.indexOf(RTFFontTable::postScriptName(font));
    format.halfPoints = int(std::lround(font.pointSize() * 2.0));
    format.bold = font.isBold();
    format.italic = font.isItalic();
    format.foreground = colorIndex(attributes, NSForegroundColorAttributeName);
    format.background = colorIndex(attributes, NSBackgroundColorAttributeName);
    format.underline = attributes.value(NSUnderlineStyleAttributeName).intValue();
    if (format.underline)
        format.underlineColor = colorIndex(attributes, NSUnderlineColorAttributeName);
    format.strikethrough = attributes.value(NSStrikethroughStyleAttributeName).intValue();
    if (format.strikethrough)
        format.strikethroughColor = colorIndex(attributes, NSStrikethroughColorAttributeName);
    return format;
}

int DocumentBuilder::colorIndex(const Dictionary& attributes, const QString& key)
{
    const Color* color = attributes.value(key).as<Color>();
    return color ? colors_.indexOf(colorEntry(*color)) : 0;
}

std::optional<QString> DocumentBuilder::linkOf(const Dictionary& attributes) const
{
    const Value& link = attributes.value(NSLinkAttributeName);
    if (const Url* url = link.url())
        return url->absoluteString();
    if (link.isString() && !link.string().isEmpty())
        return link.string();
    return std::nullopt;
}

// Only what changed, in the original's order: the font with its size and
// faces on a line of its own, then colours, underline and strikethrough.
void DocumentBuilder::writeControls(const CharacterFormat& target)
{
    CharacterFormat& c = current_;
    if (target.font != c.font || target.halfPoints != c.halfPoints || target.bold != c.bold ||
        target.italic != c.italic) {
        if (target.font != c.font)
            body_ += "\n\\f" + QByteArray::number(target.font);
        if (target.halfPoints != c.halfPoints)
            body_ += "\\fs" + QByteArray::number(target.halfPoints);
        if (target.bold != c.bold)
            body_ += target.bold ? "\\b" : "\\b0";
        if (target.italic != c.italic)
            body_ += target.italic ? "\\i" : "\\i0";
        body_ += ' ';
    }
    if (target.foreground != c.foreground)
        body_ += "\\cf" + QByteArray::number(target.foreground) + ' ';
    if (target.background != c.background)
        body_ += "\\cb" + QByteArray::number(target.background) + ' ';
    if (target.underline != c.underline || target.underlineColor != c.underlineColor) {
        if (target.underline == 0) {
            body_ += "\\ulnone ";
        } else {
            body_ += underlineKeyword(target.underline) + ' ';
            if (target.underlineColor != 0 || c.underlineColor != 0)
                body_ += "\\ulc" + QByteArray::number(target.underlineColor) + ' ';
        }
    }
    if (target.strikethrough != c.strikethrough || target.strikethroughColor != c.strikethroughColor) {
        if (target.strikethrough == 0) {
            body_ += "\\strike0\\striked0 ";
        } else {
            body_ += "\\strike ";
            if ((target.strikethrough & 0xFF) == NSUnderlineStyleDouble)
                body_ += "\\striked1 ";
            body_ += "\\strikec" + QByteArray::number(target.strikethroughColor) + ' ';
        }
    }
    c = target;
}

void DocumentBuilder::openLink(const QString& url)
{
    // The address goes inside a quoted field instruction: a quote in it is
    // percent-encoded so it cannot end the quotation, and the rest is escaped
    // as text, so no address can add RTF of its own.
    QString quoted = url;
    quoted.replace(u'"', QStringLiteral("%22"));
    body_ += "{\\field{\\*\\fldinst{HYPERLINK \"" + RTFText::escaped(quoted) + "\"}}{\\fldrslt ";
    beforeLink_ = current_;
    openLink_ = url;
}

void DocumentBuilder::closeLink()
{
    if (!openLink_)
        return;
    body_ += "}}";
    // Leaving the group restores what was in force before it.
    current_ = beforeLink_;
    openLink_.reset();
}

}  // namespace

QByteArray RTFWriter::RTFFromRange(const AttributedString& string, Range range, const Dictionary&)
{
    // Clipped without ever adding location and length, which may be as large
    // as NotFound and would overflow.
    const qint64 length = string.length();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    const qint64 extent = std::max<qint64>(range.length, 0);
    const qint64 end = range.location > length - extent ? length : std::max(range.location + extent, start);
    DocumentBuilder builder;
    return builder.build(string, Range{start, end - start});
}

QByteArray RTFWriter::RTFFromAttributedString(const AttributedString& string)
{
    return RTFFromRange(string, Range{0, string.length()});
}

bool RTFWriter::writeToDevice(const AttributedString& string, QIODevice& device, QString* error)
{
    const QByteArray data = RTFFromAttributedString(string);
    const qint64 written = device.write(data);
    if (written == data.size())
        return true;
    if (error)
        *error = device.errorString().isEmpty() ? QStringLiteral("The RTF data could not be written.")
                                                : device.errorString();
    return false;
}

}  // namespace platform
