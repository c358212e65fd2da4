/*
 * Draws a miniature outline with four shape layers and animates their strokes. Until prepareLayers
 * has run, which make() sees to, the render methods return at once and the setters change no
 * layer. After that each setter redraws through renderContentAnimated, which rebuilds the title,
 * row and check mark paths from the stored options. Positions are fractions of the frame with y
 * growing upwards, and rowY keeps a row and its check mark on one line.
 */
#include "shell/KQOutlineStylePreviewView.h"

#include "platform/ui/drawing/Animation.h"
#include "platform/ui/drawing/BasicAnimation.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/MediaTimingFunction.h"
#include "platform/ui/drawing/ShapeLayer.h"

#include <cmath>
#include <utility>

namespace {

// Halves away from zero.
double rnd(double x)
{
    return std::round(x);
}

// The sample outline: (row, level) from the top.
constexpr std::pair<int, int> SampleRows[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}};

// The begin time is absolute, so the delay counts from this call. Forward fill and staying
// attached after completion together hold the end value once the second is over.
std::shared_ptr<platform::BasicAnimation> strokeAnimation(const QString& keyPath, double from, double to, double delay)
{
    auto animation = platform::BasicAnimation::animationWithKeyPath(keyPath);
    animation->setFromValue(platform::Value(from));
    animation->setToValue(platform::Value(to));
    animation->setBeginTime(platform::currentMediaTime() + delay);
    animation->setDuration(1.0);
    animation->setTimingFunction(platform::MediaTimingFunction(platform::MediaTimingFunction::Name::EaseOut));
    animation->setFillMode(platform::FillMode::Forwards);
    animation->setRemovedOnCompletion(false);
    return animation;
}

}  // namespace

KQOutlineStylePreviewView::KQOutlineStylePreviewView(platform::Rect frame)
    : platform::View(frame), color_(platform::Color::colorWithSRGBRed(0, 122.0 / 255.0, 1.0, 1.0))
{
}

// The constructor alone leaves the layers null, so a view built without this function needs its
// own call of prepareLayers before it can show anything.
std::shared_ptr<KQOutlineStylePreviewView> KQOutlineStylePreviewView::make(platform::Rect frame)
{
    auto view = std::make_shared<KQOutlineStylePreviewView>(frame);
    view->prepareLayers();
    return view;
}

void KQOutlineStylePreviewView::setColor(const platform::Color& color)
{
    color_ = color;
    renderContentAnimated(true, 0);
    setNeedsDisplayInRect(frame());
}

void KQOutlineStylePreviewView::setHasTitle(bool hasTitle)
{
    hasTitle_ = hasTitle;
    renderContentAnimated(true, 0);
}

void KQOutlineStylePreviewView::setHasIndicators(bool hasIndicators)
{
    hasIndicators_ = hasIndicators;
    renderContentAnimated(true, 0);
}

// The limit is inclusive: 1 gives indicators to levels 0 and 1 but not to 2, and a negative value
// gives none.
void KQOutlineStylePreviewView::setIndicatorsToLevel(qint64 level)
{
    indicatorsToLevel_ = level;
    renderContentAnimated(true, 0);
}

void KQOutlineStylePreviewView::setHasCheckboxes(bool hasCheckboxes)
{
    hasCheckboxes_ = hasCheckboxes;
    renderContentAnimated(true, 0);
}

void KQOutlineStylePreviewView::viewDidMoveToWindow()
{
    // The border runs from 0.8 to 1.8 seconds and the content from 1.6 to 2.6, so the rows begin
    // just before the border closes.
    renderBorderAnimated(true, 0.8);
    renderContentAnimated(true, 1.6);
}

// Meant to run once per view: another call would create four new layers and leave the earlier ones
// attached.
void KQOutlineStylePreviewView::prepareLayers()
{
    borderShapeLayer_ = platform::ShapeLayer::layer();
    titleShapeLayer_ = platform::ShapeLayer::layer();
    itemsShapeLayer_ = platform::ShapeLayer::layer();
    checkboxesShapeLayer_ = platform::ShapeLayer::layer();
    setWantsLayer(true);
    // The border's stroke is centred on the view's edge, so half its width of 2 falls outside and
    // masking would cut it off.
    layer()->setMasksToBounds(false);
    borderShapeLayer_->setMasksToBounds(false);
    for (const auto& shape : {borderShapeLayer_, titleShapeLayer_, itemsShapeLayer_, checkboxesShapeLayer_})
        layer()->addSublayer(shape);
    renderBorderAnimated(true, 0);
    renderContentAnimated(true, 0);
}

void KQOutlineStylePreviewView::renderBorderAnimated(bool animated, double delay)
{
    if (!borderShapeLayer_)
        return;
    borderShapeLayer_->setStrokeColor(color_.colorWithAlphaComponent(0.6));
    borderShapeLayer_->setFillColor(platform::Color::clearColor());
    borderShapeLayer_->setLineWidth(2.0);
    const platform::Rect box = bounds();
    borderShapeLayer_->setPath(platform::BezierPath::roundedRect(box, 0.07 * box.width(), 0.07 * box.width()));
    if (animated) {
        // Layers are painted at their model values, so the model holds where
        // the stroke ends up and the animation alone runs from the start.
        borderShapeLayer_->setValueForKeyPath(QStringLiteral("strokeStart"), platform::Value(0.0));
        // Running strokeStart from 1 down to 0 uncovers the path from its end back to its
        // beginning.
        borderShapeLayer_->addAnimation(strokeAnimation(QStringLiteral("strokeStart"), 1.0, 0.0, delay),
                                        QStringLiteral("borderStrokeAnimation"));
    }
}

void KQOutlineStylePreviewView::renderContentAnimated(bool animated, double delay)
{
    if (!titleShapeLayer_ || !itemsShapeLayer_ || !checkboxesShapeLayer_)
        return;
    const double W = frame().width();
    const double H = frame().height();
    titleShapeLayer_->setLineWidth(0.12 * H);
    titleShapeLayer_->setStrokeColor(color_);
    titleShapeLayer_->setLineCap(QStringLiteral("butt"));
    itemsShapeLayer_->setLineWidth(0.06 * H);
    itemsShapeLayer_->setStrokeColor(color_);
    checkboxesShapeLayer_->setLineWidth(0.02 * H);
    checkboxesShapeLayer_->setLineCap(QStringLiteral("round"));
    checkboxesShapeLayer_->setLineJoin(QStringLiteral("round"));
    checkboxesShapeLayer_->setStrokeColor(color_);
    checkboxesShapeLayer_->setFillColor(std::nullopt);

    platform::BezierPath title;
    if (hasTitle_) {
        const double y = rnd(H - 0.12 * H);
        title = platform::BezierPath::line(platform::Point{rnd(0.1 * W), y}, platform::Point{W - rnd(0.16 * W), y});
    }
    // Without a title the path is empty, which clears a bar drawn earlier.
    titleShapeLayer_->setPath(title);

    platform::BezierPath items;
    platform::BezierPath checkmarks;
    for (const auto& [row, level] : SampleRows) {
        // All rows go into one path, so a single strokeEnd animation can draw them in turn from
        // the top.
        items.appendPath(pathForItemAtRow(row, level));
        if (hasCheckboxes_)
            checkmarks.appendPath(checkmarkPathForRow(row));
    }
    itemsShapeLayer_->setPath(items);
    checkboxesShapeLayer_->setPath(checkmarks);

    if (animated) {
        itemsShapeLayer_->setValueForKeyPath(QStringLiteral("strokeEnd"), platform::Value(1.0));
        checkboxesShapeLayer_->setValueForKeyPath(QStringLiteral("strokeEnd"), platform::Value(1.0));
        auto animation = strokeAnimation(QStringLiteral("strokeEnd"), 0.0, 1.0, delay);
        itemsShapeLayer_->addAnimation(animation, QStringLiteral("itemsStrokeAnimation"));
        // The copy gives the second layer an animation object of its own with the same begin time,
        // so ticks and rows advance together.
        checkboxesShapeLayer_->addAnimation(animation->copy(), QStringLiteral("checkboxesStrokeAnimation"));
    }
}

// Gives the centre line of a row. With a height of 200, row 0 lies at 170 without a title and at
// 144 with one, and each further row is 28 lower.
double KQOutlineStylePreviewView::rowY(int row) const
{
    const double H = frame().height();
    const double top = hasTitle_ ? rnd(0.28 * H) : rnd(0.15 * H);
    const double rowHeight = rnd(0.14 * H);
    return rnd(H - top - row * rowHeight);
}

// At a width of 200, a level 1 row with an indicator gets a dash from 62 to 82 and its text bar
// from 90 to 168; the gap between them is centred on x0 = 86. Without an indicator the bar starts
// at x0 itself, so text keeps its place when indicators are switched.
platform::BezierPath KQOutlineStylePreviewView::pathForItemAtRow(int row, int level) const
{
    const double W = frame().width();
    const double y = rowY(row);
    const double a = rnd(0.1 * W);
    const double b = rnd(0.18 * W);
    const double indent = rnd(0.15 * W);
    const double r = rnd(0.04 * W);
    const double right = rnd(0.16 * W);
    const double x0 = rnd(a + b + level * indent);
    platform::BezierPath path;
    if (hasIndicators_ && indicatorsToLevel_ >= 0 && indicatorsToLevel_ >= level) {
        const double e = level > 0 ? 1.5 * r : 0;
        path.moveTo(platform::Point{rnd(a + level * indent) + e, y});
        path.lineTo(platform::Point{x0 - r / 2, y});
        path.moveTo(platform::Point{x0 + r / 2, y});
    } else {
        path.moveTo(platform::Point{x0, y});
    }
    path.lineTo(platform::Point{W - right, y});
    return path;
}

// The tick is centred in the right margin that the rows leave free. At a width of 200 the rows end
// at 168, and the tick goes from 179 down to 182 and up to 189, reaching 5 below and above the
// row's centre line.
platform::BezierPath KQOutlineStylePreviewView::checkmarkPathForRow(int row) const
{
    const double W = frame().width();
    const double y = rowY(row);
    const double box = 0.16 * W;
    const double s = rnd(0.3 * box);
    const double m = (box - s) / 2;
    platform::BezierPath path;
    path.moveTo(platform::Point{rnd(W - s - m), y});
    path.lineTo(platform::Point{rnd(W - m - 2 * s / 3), rnd(y - s / 2)});
    path.lineTo(platform::Point{rnd(W - m), rnd(y + s / 2)});
    return path;
}
