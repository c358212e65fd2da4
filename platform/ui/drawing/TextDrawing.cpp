/*
 * Paints an attributed string line by line from a TextLayout, cutting each line into attribute
 * runs. The painter is first moved into the layout's frame, so that positions from the layout can
 * be used directly. Within a run the background is painted before the text, so that it lies
 * beneath. Painter state is saved first and restored at the end, which gives the caller back its
 * transform, clip, font and pen.
 */
#include "platform/ui/drawing/TextDrawing.h"

#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/text/TextLayout.h"
#include "platform/ui/drawing/ColorBridge.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

QFont fontFor(const Dictionary& attributes, const QPaintDevice* device)
{
    const Font* font = attributes.value(NSFontAttributeName).as<Font>();
    QFont qfont = font ? font->qFont() : Font::fontWithName(QStringLiteral("Helvetica"), 12).qFont();
    // One point is one unit of user space, whatever the device's resolution.
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
    const double points = font ? font->pointSize() : 12.0;
    // Qt scales point sizes by dpi / 72, and this factor cancels that: 12 points at 144 dpi become
    // 6, which again span 12 units. The floor of 0.1 keeps the size above zero, as setPointSizeF
    // requires.
    qfont.setPointSizeF(std::max(0.1, points * 72.0 / dpi));
    if (attributes.value(NSUnderlineStyleAttributeName).intValue() != 0)
        qfont.setUnderline(true);
    if (attributes.value(NSStrikethroughStyleAttributeName).intValue() != 0)
        qfont.setStrikeOut(true);
    return qfont;
}

QColor colorFor(const Dictionary& attributes, const QString& key, const QColor& fallback)
{
    const Color* color = attributes.value(key).as<Color>();
    return color ? ColorBridge::toQColor(*color) : fallback;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
}

}  // namespace

void TextDrawing::draw(QPainter& painter, const AttributedString& string, Rect rect, bool wraps, bool yUp)
{
    if (string.length() == 0)
        return;
    // Negative extents count as zero when wrapping; otherwise the rectangle's size plays no part.
    const Size container = wraps ? Size{std::max(0.0, rect.width()), std::max(0.0, rect.height())}
                                 : Size{TextLayout::UnboundedSize, TextLayout::UnboundedSize};
    const TextLayout layout(string, container, 0.0);
    const QString& text = string.string();

    painter.save();
    // Work in the layout's own frame: origin at the text's top-left, y down.
    if (yUp) {
        // With y up, the top edge has the highest y. For a point at y 10 and text 14 high the
        // frame starts at 24, and the flip makes it run down to 10.
        const double top = wraps ? rect.maxY() : rect.origin.y + layout.usedRect().height();
        painter.translate(rect.origin.x, top);
        painter.scale(1, -1);
    } else {
        painter.translate(rect.origin.x, rect.origin.y);
    }
    // Set after the transform, so the clip is in layout coordinates; intersecting keeps a clip the
    // caller already had.
    if (wraps)
        painter.setClipRect(QRectF(0, 0, rect.width(), rect.height()), Qt::IntersectClip);

    for (const LineFragment& line : layout.lineFragments()) {
        qint64 index = line.characterRange.location;
        const qint64 end = line.characterRange.max();
        while (index < end) {
            Range run;
            const Dictionary attributes = string.attributesAtIndex(index, &run);
            // The run is cut at the line's end, and index advances by at least one character, so
            // the loop ends even if an empty run is reported.
            const qint64 runEnd = std::min(end, std::max(run.max(), index + 1));
            QString piece = text.mid(index, runEnd - index);
            // Trailing line breaks are not drawn or measured, but index still moves past them to
            // runEnd.
            while (!piece.isEmpty() && isLineBreak(piece.back()))
                piece.chop(1);
            if (!piece.isEmpty()) {
                const Rect glyphs = layout.boundingRectForCharacterRange(Range{index, qint64(piece.size())});
                const QColor background = colorFor(attributes, NSBackgroundColorAttributeName, Qt::transparent);
                // The band takes the line's full height, so runs of different font sizes on one
                // line get equally high backgrounds.
                if (background.alpha() > 0)
                    painter.fillRect(QRectF(glyphs.origin.x, line.rect.origin.y, glyphs.width(), line.rect.height()),
                                     background);
                painter.setFont(fontFor(attributes, painter.device()));
                painter.setPen(colorFor(attributes, NSForegroundColorAttributeName, Qt::black));
                // Drawing at a point places the left end of the baseline there, hence the line's
                // top plus its baseline offset.
                painter.drawText(QPointF(glyphs.origin.x, line.rect.origin.y + line.baseline), piece);
            }
            index = runEnd;
        }
    }
    painter.restore();
}

}  // namespace platform
