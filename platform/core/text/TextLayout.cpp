/*
 * Breaks attributed text into lines inside a container and answers where characters lie and which
 * character a point hits. The constructor lays everything out once: the text is cut at separators,
 * each paragraph gets its own Qt layout, and each line that fits becomes a fragment, until one
 * would cross the container's bottom. Empty text, or text ending in a separator, can add an extra
 * empty line. Later questions read these stored results, going from a fragment through its
 * matching reference to the Qt line and adding the paragraph's start and the line's inset.
 */
#include "platform/core/text/TextLayout.h"

#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Qt's layout works in 26.6 fixed point; wider lines overflow it. A line this
// wide is unbounded for any text a view shows.
constexpr double kMaxLineWidth = 1.0e6;

// The line separator U+2028 is not in this set: it stays inside the paragraph, where Qt breaks the
// line without ending the paragraph.
bool isParagraphSeparator(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

Font fontAt(const AttributedString& text, qint64 index)
{
    const Value v = text.attributeAtIndex(NSFontAttributeName, index);
    // Returned as a copy, because f points into what the local v holds.
    if (const Font* f = v.as<Font>())
        return *f;
    return Font::defaultFont();
}

ParagraphStyle styleAt(const AttributedString& text, qint64 index)
{
    const Value v = text.attributeAtIndex(NSParagraphStyleAttributeName, index);
    if (const ParagraphStyle* s = v.as<ParagraphStyle>())
        return *s;
    return ParagraphStyle::defaultParagraphStyle();
}

Qt::Alignment qtAlignment(TextAlignment a)
{
    switch (a) {
    // AlignAbsolute keeps left at the left in right-to-left text; plain AlignLeft, used for
    // Natural, is mirrored there by Qt.
    case TextAlignment::Left: return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::Right: return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::Center: return Qt::AlignHCenter;
    case TextAlignment::Justified: return Qt::AlignJustify;
    case TextAlignment::Natural: return Qt::AlignLeft;
    }
    return Qt::AlignLeft;
}

QTextOption::WrapMode qtWrapMode(LineBreakMode mode)
{
    switch (mode) {
    // Breaks between words, but inside a word that is wider than the line by itself.
    case LineBreakMode::WordWrapping: return QTextOption::WrapAtWordBoundaryOrAnywhere;
    case LineBreakMode::CharWrapping: return QTextOption::WrapAnywhere;
    // Clipping and the truncating modes keep the text on one line that may run past its width; no
    // ellipsis is put in here.
    default: return QTextOption::NoWrap;
    }
}

// The maximum is applied last and so beats the minimum: natural 10 with multiple 1.5, minimum 20
// and maximum 18 gives 15, then 20, then 18.
double lineHeightFor(double natural, const ParagraphStyle& style)
{
    double h = natural;
    if (style.lineHeightMultiple > 0)
        h *= style.lineHeightMultiple;
    h = std::max(h, style.minimumLineHeight);
    if (style.maximumLineHeight > 0)
        h = std::min(h, style.maximumLineHeight);
    return h;
}

}  // namespace

// Input and results of the single layout pass. Entries of fragments and refs are added in pairs,
// so one index names the same line in both.
struct TextLayout::Impl {
    struct Paragraph {
        qint64 start = 0;           // first character in the text
        qint64 contentLength = 0;   // without the separator
        qint64 separatorLength = 0;
        // Kept after the pass, because range and point questions still ask its lines for cursor
        // positions.
        std::unique_ptr<QTextLayout> layout;
        double leadingInset = 0;    // padding + head indent of the first line
        double otherLinesInset = 0; // padding + head indent of the other lines
    };
    struct LineRef {
        // An index, not a pointer, so it stays valid while the paragraphs vector grows.
        size_t paragraph = 0;
        int line = 0;
        double inset = 0;
    };

    AttributedString text;
    Size container;
    double padding = 0;
    std::vector<Paragraph> paragraphs;
    std::vector<LineFragment> fragments;
    std::vector<LineRef> refs;
    Rect extraRect;
    Rect extraUsedRect;
    bool hasExtra = false;
    // End of the last line that fit, separator included; stays 0 when none did.
    qint64 laidOut = 0;

    void layout();
    void addExtraFragment(double y);
    Rect used() const;
};

void TextLayout::Impl::layout()
{
    const QString& s = text.string();
    const qint64 len = s.size();
    const double containerWidth = std::max(0.0, container.width);
    const double containerHeight = std::max(0.0, container.height);
    double y = 0;
    bool full = false;

    qint64 start = 0;
    while (start < len && !full) {
        qint64 end = start;
        while (end < len && !isParagraphSeparator(s[end]))
            ++end;
        qint64 sep = 0;
        // CR LF counts as one separator: in "ab\r\ncd" the first paragraph has content length 2
        // and separator length 2, and the next one starts at 4.
        if (end < len)
            sep = (s[end] == QLatin1Char('\r') && end + 1 < len && s[end + 1] == QLatin1Char('\n')) ? 2 : 1;

        // The first character decides for the whole paragraph; in an empty paragraph that is the
        // separator itself.
        const ParagraphStyle style = styleAt(text, start);
        Paragraph p;
        p.start = start;
        p.contentLength = end - start;
        p.separatorLength = sep;
        // Qt gets the content without its separator, so its positions count from 0 at p.start.
        p.layout = std::make_unique<QTextLayout>(s.mid(start, end - start), fontAt(text, start).qFont());

        QTextOption option;
        option.setAlignment(qtAlignment(style.alignment));
        option.setWrapMode(qtWrapMode(style.lineBreakMode));
        option.setUseDesignMetrics(true);
        // Applies beyond the last explicit tab stop.
        option.setTabStopDistance(style.defaultTabInterval > 0 ? style.defaultTabInterval : 28.0);
        QList<QTextOption::Tab> tabs;
        for (const TextTab& t : style.tabStops) {
            const auto type = t.alignment == TextAlignment::Right    ? QTextOption::RightTab
                              : t.alignment == TextAlignment::Center ? QTextOption::CenterTab
                                                                     : QTextOption::LeftTab;
            tabs.append(QTextOption::Tab(t.location, type));
        }
        option.setTabs(tabs);
        if (style.baseWritingDirection == WritingDirection::LeftToRight)
            option.setTextDirection(Qt::LeftToRight);
        else if (style.baseWritingDirection == WritingDirection::RightToLeft)
            option.setTextDirection(Qt::RightToLeft);
        p.layout->setTextOption(option);

        // A paragraph in one run is all in the layout's own font and needs
        // no format ranges.
        Range firstRun;
        text.attributesAtIndex(start, &firstRun);
        if (firstRun.max() < end) {
            QList<QTextLayout::FormatRange> formats;
            text.enumerateAttributes(Range{start, end - start}, [&](const Dictionary& attrs, Range r, bool*) {
                QTextLayout::FormatRange f;
                // Qt wants positions within the paragraph: a run at 12 in a paragraph starting at
                // 10 begins at 2.
                f.start = static_cast<int>(r.location - start);
                f.length = static_cast<int>(r.length);
                const Font* font = attrs.value(NSFontAttributeName).as<Font>();
                f.format.setFont(font ? font->qFont() : Font::defaultFont().qFont());
                formats.append(f);
            });
            p.layout->setFormats(formats);
        }

        // Lines run from the padding (plus indent) to the padding (less tail
        // indent) at the other end.
        const double textWidth = containerWidth - 2 * padding;
        // The head indent comes off the right edge. With a container of 200, padding 5 and head
        // indent 20, textWidth is 190: tail indent 0 gives 170, -30 gives 140, and 100 gives 80.
        // Indents that cross give 0, not a negative width.
        auto lineWidthFor = [&](double headIndent) {
            const double right = style.tailIndent > 0 ? style.tailIndent : textWidth + style.tailIndent;
            return std::clamp(right - headIndent, 0.0, kMaxLineWidth);
        };
        p.leadingInset = padding + style.firstLineHeadIndent;
        p.otherLinesInset = padding + style.headIndent;

        // The first paragraph starts at the container's top without its spacing before.
        if (!paragraphs.empty())
            y += style.paragraphSpacingBefore;

        p.layout->beginLayout();
        int lineNumber = 0;
        std::vector<LineFragment> lines;
        for (;;) {
            QTextLine line = p.layout->createLine();
            if (!line.isValid())
                break;
            const bool first = lineNumber == 0;
            const double width = lineWidthFor(first ? style.firstLineHeadIndent : style.headIndent);
            // The width must be set before the next createLine, which carries on where this line's
            // text ended.
            line.setLineWidth(width);
            // Lines stay at the origin in Qt; the fragments carry y and the refs carry the inset.
            line.setPosition(QPointF(0, 0));
            ++lineNumber;
        }
        // Where each line's text starts is asked before the layout ends: Qt
        // lets the shaped glyphs go at its end and would shape every line
        // again to answer. A justified line is the exception: it is spread
        // on the glyphs that answer, and those must be the ones kept.
        const bool justified = style.alignment == TextAlignment::Justified;
        std::vector<double> textStarts;
        if (!justified) {
            textStarts.reserve(size_t(p.layout->lineCount()));
            for (int i = 0; i < p.layout->lineCount(); ++i) {
                const QTextLine line = p.layout->lineAt(i);
                textStarts.push_back(line.cursorToX(line.textStart()));
            }
        }
        p.layout->endLayout();

        const size_t paragraphIndex = paragraphs.size();
        for (int i = 0; i < p.layout->lineCount(); ++i) {
            const QTextLine line = p.layout->lineAt(i);
            const double natural = line.ascent() + line.descent() + std::max<qreal>(line.leading(), 0);
            const double height = lineHeightFor(natural, style);
            // A line fits only whole, but line and paragraph spacing below it are not counted: at
            // y 30 a height of 15 fits a container of 45, not one of 44.
            if (y + height > containerHeight) {
                full = true;
                break;
            }
            const double inset = i == 0 ? p.leadingInset : p.otherLinesInset;
            const bool lastLine = i == p.layout->lineCount() - 1;
            const double textX = justified ? line.cursorToX(line.textStart()) : textStarts[size_t(i)];
            // A justified line (not a paragraph's last) is spread over its whole width.
            const bool spread = style.alignment == TextAlignment::Justified && !lastLine;
            // Capped at the line width, since text that does not wrap can be wider than its line.
            const double textW = spread ? line.width() : std::min<double>(line.naturalTextWidth(), line.width());

            LineFragment fragment;
            // The full rectangle spans the container and takes in the spacing, so the next line
            // starts at its lower edge.
            fragment.rect = Rect(0, y, containerWidth, height + style.lineSpacing + (lastLine ? style.paragraphSpacing : 0));
            // Covers the text plus padding on both sides, without paragraph spacing. With padding
            // 5, first indent 20 and text 80 wide at x 0, it starts at 20 and is 90 wide.
            fragment.usedRect = Rect(inset - padding + textX, y, textW + 2 * padding, height + style.lineSpacing);
            // The last line also owns the separator, so ranges follow each other without gaps.
            fragment.characterRange = Range{start + line.textStart(), line.textLength() + (lastLine ? sep : 0)};
            // Measured from the fragment's top. Added height goes above the text: ascent 11,
            // natural 14 and height 20 put it at 17. A reduced height leaves it at the ascent.
            fragment.baseline = line.ascent() + std::max(0.0, height - natural);
            fragments.push_back(fragment);
            refs.push_back(LineRef{paragraphIndex, i, inset});
            laidOut = fragment.characterRange.max();
            y = fragment.rect.maxY();
        }
        // Stored even if only some of its lines fit, because the refs already made point at this
        // index.
        paragraphs.push_back(std::move(p));
        start = end + sep;
    }

    // "ab\n" has one fragment plus the empty line after it, where typing would continue. Once a
    // line failed to fit, there is no such line.
    if (!full && (len == 0 || isParagraphSeparator(s[len - 1])))
        addExtraFragment(y);
}

void TextLayout::Impl::addExtraFragment(double y)
{
    const qint64 len = text.length();
    // The closing separator's attributes set the height of the empty line.
    const Font font = len > 0 ? fontAt(text, len - 1) : Font::defaultFont();
    const ParagraphStyle style = len > 0 ? styleAt(text, len - 1) : ParagraphStyle::defaultParagraphStyle();
    const double height = lineHeightFor(font.defaultLineHeightForFont(), style);
    if (y + height > std::max(0.0, container.height))
        return;
    hasExtra = true;
    extraRect = Rect(0, y, std::max(0.0, container.width), height);
    // No text, just the padding on both sides, shifted by the first-line indent.
    extraUsedRect = Rect(style.firstLineHeadIndent, y, 2 * padding, height);
}

Rect TextLayout::Impl::used() const
{
    return usedRectOfFragments(fragments, hasExtra ? &extraUsedRect : nullptr);
}

// The first rectangle sets the bounds, so the origin is not pulled into the union; with no
// rectangles the result is an empty Rect.
Rect TextLayout::usedRectOfFragments(const std::vector<LineFragment>& fragments, const Rect* extraUsedRect)
{
    // The union is taken by hand so that empty-width rectangles count.
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    auto add = [&](const Rect& r) {
        if (!any) {
            minX = r.minX(), minY = r.minY(), maxX = r.maxX(), maxY = r.maxY();
            any = true;
            return;
        }
        minX = std::min(minX, r.minX());
        minY = std::min(minY, r.minY());
        maxX = std::max(maxX, r.maxX());
        maxY = std::max(maxY, r.maxY());
    };
    for (const LineFragment& f : fragments)
        add(f.usedRect);
    if (extraUsedRect)
        add(*extraUsedRect);
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

TextLayout::TextLayout(const AttributedString& text, Size containerSize, double lineFragmentPadding)
    : d_(std::make_unique<Impl>())
{
    d_->text = text;
    d_->container = containerSize;
    d_->padding = std::max(0.0, lineFragmentPadding);
    // Must come last, as it reads the three fields set above. Nothing lays out again later.
    d_->layout();
}

// Defaulted here, where Impl is a complete type and can be destroyed. A moved-from layout has
// given up its Impl and must not be asked anything.
TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

Size TextLayout::containerSize() const { return d_->container; }
double TextLayout::lineFragmentPadding() const { return d_->padding; }
Rect TextLayout::usedRect() const { return d_->used(); }
Rect TextLayout::extraLineFragmentRect() const { return d_->hasExtra ? d_->extraRect : Rect(); }
Rect TextLayout::extraLineFragmentUsedRect() const { return d_->hasExtra ? d_->extraUsedRect : Rect(); }
// The extra line is not counted.
int TextLayout::numberOfLines() const { return static_cast<int>(d_->fragments.size()); }
const std::vector<LineFragment>& TextLayout::lineFragments() const { return d_->fragments; }
Range TextLayout::characterRangeLaidOut() const { return Range{0, d_->laidOut}; }

// Joins one rectangle for each line the range touches. An empty range gives a single rectangle of
// zero width, usable as a caret.
Rect TextLayout::boundingRectForCharacterRange(Range range) const
{
    bool any = false;
    Rect result;
    for (size_t i = 0; i < d_->fragments.size(); ++i) {
        const LineFragment& f = d_->fragments[i];
        const Range lr = f.characterRange;
        const qint64 from = std::max(range.location, lr.location);
        const qint64 to = std::min(range.max(), lr.max());
        // An empty range at a wrap belongs to the line that starts there; only the last fragment
        // also accepts a position at or past its end.
        const bool touches = from < to || (range.length == 0 && range.location >= lr.location &&
                                           (range.location < lr.max() || i + 1 == d_->fragments.size()));
        if (!touches)
            continue;
        const Impl::LineRef& ref = d_->refs[i];
        const Impl::Paragraph& p = d_->paragraphs[ref.paragraph];
        const QTextLine line = p.layout->lineAt(ref.line);
        // Separator characters sit at the end of the line's text.
        const int a = static_cast<int>(std::min(from - p.start, p.contentLength));
        const int b = static_cast<int>(std::min(std::max(to, from) - p.start, p.contentLength));
        // In right-to-left text the end lies left of the start, hence the min and abs below.
        const double x1 = line.cursorToX(a);
        const double x2 = line.cursorToX(b);
        const double height = f.usedRect.height();
        const Rect r(ref.inset + std::min(x1, x2), f.rect.minY(), std::abs(x2 - x1), height);
        result = any ? Rect(std::min(result.minX(), r.minX()), std::min(result.minY(), r.minY()),
                            std::max(result.maxX(), r.maxX()) - std::min(result.minX(), r.minX()),
                            std::max(result.maxY(), r.maxY()) - std::min(result.minY(), r.minY()))
                     : r;
        any = true;
        if (range.length == 0)
            break;
    }
    return result;
}

qint64 TextLayout::characterIndexForPoint(Point point) const
{
    if (d_->fragments.empty())
        return 0;
    size_t i = 0;
    // A point above the text ends up on the first line, one below on the last, and one in the gap
    // before a paragraph on the line after the gap.
    while (i + 1 < d_->fragments.size() && point.y >= d_->fragments[i].rect.maxY())
        ++i;
    if (d_->hasExtra && point.y >= d_->extraRect.minY())
        return d_->text.length();
    const Impl::LineRef& ref = d_->refs[i];
    const Impl::Paragraph& p = d_->paragraphs[ref.paragraph];
    const QTextLine line = p.layout->lineAt(ref.line);
    // Qt measures from the line's own start, so the inset comes off first.
    const int cursor = line.xToCursor(point.x - ref.inset);
    const qint64 lineEnd = line.textStart() + line.textLength();
    // Stays within this line and ahead of the separator: a point far right of "ab\n" gives 2, not
    // 3.
    return p.start + std::clamp<qint64>(cursor, line.textStart(), std::max<qint64>(line.textStart(), lineEnd));
}

}  // namespace platform
