/*
 * Carries out the paint hooks with a QPainter, on an image, another paint device or a painter
 * borrowed from a document. Each hook prepares its Qt path, pen or brush and hands withShadow() a
 * closure that draws it; withShadow() lays any shadow first, then calls applyState() and runs the
 * closure on the real target. Since applyState() sets transform, clip, mode and opacity for each
 * drawing, closures may change them without restoring. Layers work by pointing painter_ at an
 * offscreen image until endGroup() points it back. Three spaces are in play: user space, canvas
 * points and device pixels, the last two differing by deviceScale_.
 */
#include "platform/ui/drawing/QtPainter.h"

#include "platform/ui/drawing/ColorBridge.h"
#include "platform/ui/drawing/TextDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {

namespace {

// Copy becomes Qt's Source mode, which replaces the target's pixels, alpha included, instead of
// blending with them.
QPainter::CompositionMode compositionMode(CompositingOperation op)
{
    switch (op) {
    case CompositingOperation::Clear:
        return QPainter::CompositionMode_Clear;
    case CompositingOperation::Copy:
        return QPainter::CompositionMode_Source;
    case CompositingOperation::SourceOver:
        return QPainter::CompositionMode_SourceOver;
    case CompositingOperation::SourceIn:
        return QPainter::CompositionMode_SourceIn;
    case CompositingOperation::SourceOut:
        return QPainter::CompositionMode_SourceOut;
    case CompositingOperation::SourceAtop:
        return QPainter::CompositionMode_SourceAtop;
    case CompositingOperation::DestinationOver:
        return QPainter::CompositionMode_DestinationOver;
    case CompositingOperation::DestinationIn:
        return QPainter::CompositionMode_DestinationIn;
    case CompositingOperation::DestinationOut:
        return QPainter::CompositionMode_DestinationOut;
    case CompositingOperation::DestinationAtop:
        return QPainter::CompositionMode_DestinationAtop;
    case CompositingOperation::XOR:
        return QPainter::CompositionMode_Xor;
    }
    return QPainter::CompositionMode_SourceOver;
}

Qt::PenCapStyle penCap(LineCapStyle cap)
{
    switch (cap) {
    case LineCapStyle::Butt:
        return Qt::FlatCap;
    case LineCapStyle::Round:
        return Qt::RoundCap;
    case LineCapStyle::Square:
        return Qt::SquareCap;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle penJoin(LineJoinStyle join)
{
    switch (join) {
    case LineJoinStyle::Miter:
        return Qt::MiterJoin;
    case LineJoinStyle::Round:
        return Qt::RoundJoin;
    case LineJoinStyle::Bevel:
        return Qt::BevelJoin;
    }
    return Qt::MiterJoin;
}

// Builds the pen from the path's own stroke settings; only the colour comes from the graphics
// state.
QPen penFor(const BezierPath& path, const QColor& color)
{
    QPen pen(color);
    // Width 0 is the thinnest line the device can show.
    pen.setWidthF(path.lineWidth() > 0 ? path.lineWidth() : 0.0);
    // A cosmetic pen keeps its width whatever the transform, so a hairline stays thin when the
    // view is scaled up.
    pen.setCosmetic(path.lineWidth() <= 0);
    pen.setCapStyle(penCap(path.lineCapStyle()));
    pen.setJoinStyle(penJoin(path.lineJoinStyle()));
    if (!path.lineDash().empty()) {
        // Qt measures dashes in pen widths; ours are in points.
        const double unit = path.lineWidth() > 0 ? path.lineWidth() : 1.0;
        QList<qreal> pattern;
        // With a line width of 2, dashes of 4 and 2 points become 2 and 1, and a phase of 2
        // becomes 1. Negative lengths count as 0.
        for (double d : path.lineDash())
            pattern.append(std::max(d, 0.0) / unit);
        // Qt wants an even number of entries: a single dash of 2 becomes 2 on, 2 off.
        if (pattern.size() % 2 == 1)
            pattern.append(pattern);  // an odd pattern repeats with on and off swapped
        pen.setDashPattern(pattern);
        pen.setDashOffset(path.lineDashPhase() / unit);
    }
    return pen;
}

// Three box blurs of the alpha channel approximate a Gaussian of the blur
// radius. The colour goes away: the caller colours the result afterwards.
void blurAlpha(QImage& image, int radius)
{
    const int w = image.width(), h = image.height();
    if (w == 0 || h == 0)
        return;
    // The blur works on a plain array of alpha values, one int per pixel, row after row. Reading
    // and writing rows as QRgb needs a 32-bit image format.
    std::vector<int> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = qAlpha(row[x]);
    }
    if (radius > 0) {
        std::vector<int> line(size_t(std::max(w, h)));
        const int window = 2 * radius + 1;
        auto pass = [&](bool horizontal) {
            const int outer = horizontal ? h : w;
            const int inner = horizontal ? w : h;
            // Rows are walked one entry at a time and columns one row width at a time, so the same
            // loop serves both directions.
            const size_t step = horizontal ? 1 : size_t(w);
            for (int o = 0; o < outer; ++o) {
                int* const first = alpha.data() + (horizontal ? size_t(o) * size_t(w) : size_t(o));
                // The line is copied first because results overwrite the array while older values
                // are still to be subtracted from the sum.
                for (int i = 0; i < inner; ++i)
                    line[size_t(i)] = first[size_t(i) * step];
                int sum = 0;
                for (int i = 0; i <= radius && i < inner; ++i)
                    sum += line[size_t(i)];
                // The running sum gains the pixel entering the window and loses the one leaving
                // it, so the cost does not grow with the radius. Pixels beyond the ends count as
                // transparent but the divisor stays the full window, which fades the edges.
                for (int i = 0; i < inner; ++i) {
                    first[size_t(i) * step] = sum / window;
                    const int add = i + radius + 1, drop = i - radius;
                    sum += (add < inner ? line[size_t(add)] : 0) - (drop >= 0 ? line[size_t(drop)] : 0);
                }
            }
        };
        // Each round spreads the shape by radius pixels, so three reach 3 * radius; withShadow()
        // leaves that much margin around it.
        for (int i = 0; i < 3; ++i) {
            pass(true);
            pass(false);
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Black is a valid premultiplied colour at any alpha, so only the alpha needs storing.
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(0, 0, 0, alpha[size_t(y) * size_t(w) + size_t(x)]);
    }
}

// The pixels a silhouette covers; empty when it covers none. A premultiplied
// pixel is all zero exactly when it is transparent.
QRect paintedArea(const QImage& image)
{
    const int w = image.width(), h = image.height();
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* end = row + w;
        const auto* first = std::find_if(row, end, [](QRgb p) { return p != 0; });
        if (first == end)
            continue;
        // The backward search stops at first at the latest, so it always finds a pixel. base()
        // points one past it: for pixels 3 to 5 painted, base() is at 6 and right becomes 5.
        const auto last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                        [](QRgb p) { return p != 0; });
        left = std::min(left, int(first - row));
        right = std::max(right, int(last.base() - row) - 1);
        top = std::min(top, y);
        bottom = y;
    }
    // Both corners are inclusive, so columns 3 to 5 give a width of 3.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

// Draws into an image of scale pixels per point; a scale that is not positive counts as 1. The
// image must outlive the painter, which keeps drawing into it until end().
QtPainter::QtPainter(QImage* image, Size canvasSize, bool flipped, double scale)
    : Painter(canvasSize, flipped), owned_(std::make_unique<QPainter>(image)), painter_(owned_.get()),
      deviceScale_(scale > 0 ? scale : 1.0)
{
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
}

QtPainter::QtPainter(QPaintDevice* device, Size canvasSize, bool flipped)
    : Painter(canvasSize, flipped), owned_(std::make_unique<QPainter>(device)), painter_(owned_.get())
{
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
}

// Borrows a painter that someone else begins and ends, which lets several QtPainters follow each
// other on one document. With owned_ left empty, end() closes the layers but leaves the shared
// painter active.
QtPainter::QtPainter(QPainter* shared, Size canvasSize, bool flipped)
    : Painter(canvasSize, flipped), painter_(shared)
{
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform);
}

QtPainter::~QtPainter()
{
    end();
}

void QtPainter::end()
{
    // Layers still open are laid down without a mask while their target can still be painted on;
    // ending the owned painter first would lose them.
    while (!groups_.empty())
        endGroup({});
    if (owned_ && owned_->isActive())
        owned_->end();
}

void QtPainter::beginGroup()
{
    // The layer is as large as the whole target, so device pixels match one to one and transform,
    // clip and scale keep working unchanged.
    QPaintDevice* device = painter_ && painter_->isActive() ? painter_->device() : nullptr;
    Group group;
    group.previous = painter_;
    if (device && device->width() > 0 && device->height() > 0) {
        group.image = std::make_unique<QImage>(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
        group.image->fill(Qt::transparent);
        group.painter = std::make_unique<QPainter>(group.image.get());
        group.painter->setRenderHint(QPainter::Antialiasing);
        group.painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter_ = group.painter.get();
    }
    // Pushed even when there is no usable device and so no image; drawing then goes on in place
    // and each endGroup() still finds its own entry.
    groups_.push_back(std::move(group));
}

void QtPainter::endGroup(const std::function<void(Painter&)>& drawMask)
{
    if (groups_.empty())
        return;
    Group group = std::move(groups_.back());
    groups_.pop_back();
    // Back to the outer target first: for nested layers this is the enclosing layer's painter, so
    // the inner one is laid into it.
    painter_ = group.previous;
    if (!group.image)
        return;
    // Ended before another painter opens on the same image, since a paint device takes one painter
    // at a time.
    group.painter->end();
    if (drawMask) {
        QImage mask(group.image->size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            // The inner scope ends this painter, and closes any layers the mask opened, before the
            // mask is read below.
            QtPainter maskPainter(&mask, canvasSize(), state().flipped, deviceScale_);
            // Copies the whole state, so the mask is drawn with the layer's current transform,
            // clip, colours and alpha.
            maskPainter.mutableState() = state();
            drawMask(maskPainter);
        }
        QPainter combine(group.image.get());
        // Multiplies the layer by the mask's alpha: a layer alpha of 200 under a mask alpha of 128
        // comes to about 100. Where the mask is empty the layer vanishes.
        combine.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        combine.drawImage(0, 0, mask);
    }
    if (!painter_ || !painter_->isActive())
        return;
    // The layer is already in device pixels, and clip and alpha were applied to each drawing
    // inside it. Applying them again would, for example, turn an alpha of 0.5 into 0.25, so it is
    // laid down with plain settings.
    painter_->save();
    painter_->resetTransform();
    painter_->setClipping(false);
    painter_->setOpacity(1.0);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->drawImage(0, 0, *group.image);
    painter_->restore();
}

void QtPainter::applyState(double extraAlpha)
{
    QPainter& p = *painter_;
    const QTransform device = QTransform::fromScale(deviceScale_, deviceScale_);
    // The clip is in canvas points, and Qt reads a clip path through the transform in force when
    // it is set. So the scale alone goes in first, and the user transform follows once the clip is
    // fixed.
    p.setWorldTransform(device);
    if (state().clip)
        p.setClipPath(*state().clip);
    else
        p.setClipping(false);
    // Read left to right: user space to canvas points, then to pixels.
    p.setWorldTransform(state().transform * device);
    p.setCompositionMode(compositionMode(state().compositingOperation));
    p.setOpacity(std::clamp(state().alpha * extraAlpha, 0.0, 1.0));
}

// Runs paint twice when there is a visible shadow, once for the silhouette and once for the real
// drawing, so the closure must give the same result each time and take its target from its
// argument.
void QtPainter::withShadow(const std::function<void(QPainter&)>& paint)
{
    if (!painter_->isActive())
        return;
    const auto& shadow = state().shadow;
    if (shadow) {
        const QColor color = ColorBridge::toQColor(shadow->shadowColor);
        QPaintDevice* device = painter_->device();
        const QTransform deviceScale = QTransform::fromScale(deviceScale_, deviceScale_);
        // Three passes of a box a third of the radius wide reach about the radius.
        const int box = int(std::lround(shadow->shadowBlurRadius / 3 * deviceScale_));
        // The shape is clipped, so its silhouette lies inside the clip: only
        // that part of the device, and the blur's reach around it, is drawn
        // into (nothing at all for a shape clipped away, as in a scrolled-out
        // view).
        const QRect deviceRect = device ? QRect(0, 0, device->width(), device->height()) : QRect();
        QRect region = deviceRect;
        if (state().clip) {
            const QRect clip = deviceScale.map(*state().clip).boundingRect().toAlignedRect();
            // The margin of 3 * box keeps room for blur that spreads past the clip's edge.
            region = clip.isEmpty() ? QRect() : clip.adjusted(-3 * box, -3 * box, 3 * box, 3 * box) & deviceRect;
        }
        if (color.alpha() > 0 && !region.isEmpty()) {
            // The shape alone, blurred, coloured with the shadow and laid
            // under the real drawing at the offset.
            QImage silhouette(region.size(), QImage::Format_ARGB32_Premultiplied);
            silhouette.fill(Qt::transparent);
            {
                QPainter sp(&silhouette);
                sp.setRenderHint(QPainter::Antialiasing);
                // Shifts device pixels so that the region's top-left corner becomes pixel (0, 0)
                // of the silhouette; the shift is added back when the shadow is drawn.
                const QTransform toRegion = deviceScale * QTransform::fromTranslate(-region.left(), -region.top());
                if (state().clip) {
                    sp.setWorldTransform(toRegion);
                    sp.setClipPath(*state().clip);
                }
                sp.setWorldTransform(state().transform * toRegion);
                // The silhouette's painter has full opacity here; the state's alpha comes in once,
                // when the shadow is laid down.
                paint(sp);
            }
            // Only the shape and what the blur spreads it to are blurred: a
            // view's shadow falls on every shape inside it, and blurring the
            // whole device for each made such views crawl.
            const QRect painted = paintedArea(silhouette);
            // Without a margin the blur would be cut off at the shape's own edge.
            const QRect area = painted.isNull()
                                   ? QRect()
                                   : painted.adjusted(-3 * box, -3 * box, 3 * box, 3 * box) & silhouette.rect();
            QImage blurred = silhouette.copy(area);
            blurAlpha(blurred, box);
            if (!blurred.isNull()) {
                QPainter tint(&blurred);
                // SourceIn keeps the blurred alpha as coverage and replaces the black with the
                // shadow colour, scaled by that colour's own alpha.
                tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tint.fillRect(blurred.rect(), color);
            }
            QPainter& p = *painter_;
            p.save();
            p.resetTransform();
            // The clip has already shaped the silhouette. The shadow itself may fall outside the
            // clip, so clipping is off while it is drawn.
            p.setClipping(false);
            p.setOpacity(std::clamp(state().alpha, 0.0, 1.0));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // Offsets are unflipped: a negative height moves down on screen.
            p.drawImage(QPointF(region.left() + area.left() + shadow->shadowOffset.width * deviceScale_,
                                region.top() + area.top() - shadow->shadowOffset.height * deviceScale_),
                        blurred);
            p.restore();
        }
    }
    // Comes after the shadow so that the real drawing covers it.
    applyState();
    paint(*painter_);
}

void QtPainter::paintPath(const BezierPath& path, PathMode mode)
{
    if (path.isEmpty())
        return;
    const QPainterPath qpath = path.toQPainterPath();
    if (mode == PathMode::Fill) {
        const QColor color = ColorBridge::toQColor(state().fillColor);
        withShadow([&](QPainter& p) { p.fillPath(qpath, color); });
    } else {
        const QPen pen = penFor(path, ColorBridge::toQColor(state().strokeColor));
        withShadow([&](QPainter& p) { p.strokePath(qpath, pen); });
    }
}

void QtPainter::paintImage(const Image& image, Rect destination, Rect source, CompositingOperation operation,
                           double fraction)
{
    const QImage bitmap = image.bitmap();
    if (bitmap.isNull())
        return;
    // Source rectangles are in the image's points, origin bottom-left.
    const double sx = bitmap.width() / std::max(image.size().width, 1e-9);
    // For a 100 by 100 point image with 200 by 200 pixels both factors are 2. A source at (10, 20)
    // of size 30 by 40 ends at y = 60, so it starts at pixel row (100 - 60) * 2 = 80 and column
    // 20, and measures 60 by 80 pixels. The tiny minimum avoids dividing by zero.
    const double sy = bitmap.height() / std::max(image.size().height, 1e-9);
    const QRectF sourcePixels(source.origin.x * sx, (image.size().height - source.maxY()) * sy, source.width() * sx,
                              source.height() * sy);
    // The sign of m22 tells which way y runs. After a quarter turn m22 is 0 and the other two
    // entries decide: on an unflipped canvas turned by 90 degrees both are -1, their product is
    // positive, and y counts as up.
    const QTransform t = state().transform;
    // Upright in either orientation: where user space has y up, the image's
    // rows are laid from the top edge of the destination down.
    const bool yUp = t.m22() < 0 || (t.m22() == 0 && t.m12() * t.m21() > 0);
    withShadow([&](QPainter& p) {
        // Set inside the closure because applyState() has just put the state's own mode in place;
        // the image's operation overrides it.
        p.setCompositionMode(compositionMode(operation));
        // Multiplied, not replaced: a state alpha of 0.5 with a fraction of 0.5 draws at 0.25.
        p.setOpacity(p.opacity() * fraction);
        if (yUp) {
            // Moves the origin to the destination's top edge and turns y downwards, so Qt's
            // top-down rows come out upright.
            p.translate(destination.origin.x, destination.maxY());
            p.scale(1, -1);
            p.drawImage(QRectF(0, 0, destination.width(), destination.height()), bitmap, sourcePixels);
        } else {
            p.drawImage(QRectF(destination.origin.x, destination.origin.y, destination.width(), destination.height()),
                        bitmap, sourcePixels);
        }
    });
}

void QtPainter::paintAttributedString(const AttributedString& string, Rect rect, bool wraps)
{
    const QTransform t = state().transform;
    const bool yUp = t.m22() < 0;
    // Drawn through the closure as well, so a shadow follows the letters and not the rectangle.
    withShadow([&](QPainter& p) { TextDrawing::draw(p, string, rect, wraps, yUp); });
}

void QtPainter::paintGradient(const Gradient& gradient, Point start, Point end, const BezierPath* area)
{
    QLinearGradient ramp(QPointF(start.x, start.y), QPointF(end.x, end.y));
    // Locations are held to 0...1, the range Qt accepts for colour stops.
    for (int i = 0; i < gradient.numberOfColorStops(); ++i)
        ramp.setColorAt(std::clamp(gradient.locations()[i], 0.0, 1.0), ColorBridge::toQColor(gradient.colors()[i]));
    // Beyond the two end points the first and last colours carry on, so the area is filled even
    // where the ramp is shorter.
    ramp.setSpread(QGradient::PadSpread);
    const QBrush brush(ramp);
    if (area) {
        const QPainterPath qpath = area->toQPainterPath();
        withShadow([&](QPainter& p) { p.fillPath(qpath, brush); });
        return;
    }
    // The whole clip (or canvas): the canvas rectangle taken back into user space.
    const QRectF canvas(0, 0, canvasSize().width, canvasSize().height);
    // Mapping a path instead of a rectangle keeps the exact slanted outline under a rotation. The
    // user transform then takes it back onto the canvas, and the clip set by applyState() trims
    // it.
    const QPainterPath whole = state().transform.inverted().map([&] {
        QPainterPath p;
        p.addRect(canvas);
        return p;
    }());
    withShadow([&](QPainter& p) { p.fillPath(whole, brush); });
}

Image QtPainter::imageByDrawing(Size size, bool flipped, const std::function<void(Painter&)>& draw, double scale)
{
    Image image(size, scale);
    // With no bitmap to draw into, the image is returned as it is and draw is never called.
    if (image.representations().isEmpty())
        return image;
    QImage bitmap = image.bitmap();
    {
        // The painter lives in its own scope so that open layers are laid down and painting has
        // ended before the bitmap is stored.
        QtPainter painter(&bitmap, size, flipped, scale > 0 ? scale : 1.0);
        if (draw)
            draw(painter);
    }
    // Painting changed the local QImage, so the result has to be handed back to the image.
    image.setBitmap(bitmap);
    return image;
}

// Draws over the pixels the image already has, keeping its size; an invalid image is left alone.
void QtPainter::drawIntoImage(Image& image, bool flipped, const std::function<void(Painter&)>& draw)
{
    if (!image.isValid())
        return;
    QImage bitmap = image.bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Pixels per point, taken from the width: 200 pixels for 100 points give 2, so draw works in
    // the image's points.
    const double scale = bitmap.width() / image.size().width;
    {
        QtPainter painter(&bitmap, image.size(), flipped, scale);
        if (draw)
            draw(painter);
    }
    image.setBitmap(bitmap);
}

}  // namespace platform
