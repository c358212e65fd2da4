/*
 * Draws a checkbox in two parts: drawRect paints the box, while the check mark is a separate shape
 * layer added and removed as the state changes. setChecked drives the mark, and strokeColor
 * supplies the colour for both parts. A change of accent therefore has to repaint the box and
 * rebuild a shown mark.
 */
#include "items/KQCheckboxButton.h"

#include "platform/core/base/SinglePrecision.h"
#include "items/KQCheckMark.h"
#include "platform/ui/drawing/Painter.h"

KQCheckboxButton::KQCheckboxButton(platform::Rect frame)
    : Button(frame), currentAccent_(platform::Color::blackColor())
{
    // Drawn entirely here: no bezel and no title of the plain button.
    setButtonType(platform::ButtonType::MomentaryChange);
    setBordered(false);
    setTitle(QString());
}

platform::Color KQCheckboxButton::currentAccentColor() const
{
    return currentAccent_.value_or(platform::Color::blackColor());
}

platform::Color KQCheckboxButton::strokeColor() const
{
    // Black stands for no accent, and it is also the starting value, so a new button draws in
    // light grey.
    if (currentAccent_ && !(*currentAccent_ == platform::Color::blackColor()))
        return *currentAccent_;
    return platform::Color::lightGrayColor();
}

void KQCheckboxButton::setChecked(bool checked)
{
    // Without this, repeating the checked state would replay the animation.
    if (checked == currentlyChecked_)
        return;
    currentlyChecked_ = checked;
    if (checked)
        drawCheckAnimated(true);
    else
        removeCheck();
}

void KQCheckboxButton::drawCheckAnimated(bool animated)
{
    const double width = frame().width();
    const double height = frame().height();
    // A 20 by 20 button gives a 10 by 9 mark with points (0.75, 4.5), (2.5, 8.25) and (7.5, 0.75);
    // y runs down, so the middle point is the low corner. The 0.75 insets are half the line width
    // and keep the stroke within the layer.
    const double checkWidth = 0.45 * width + 1;
    const double checkHeight = 0.45 * height;

    platform::BezierPath path;
    path.moveTo(platform::Point{0.75, checkHeight / 2});
    path.lineTo(platform::Point{0.25 * checkWidth, checkHeight - 0.75});
    path.lineTo(platform::Point{0.75 * checkWidth, 0.75});

    // A mark left from before (a direct call while one shows) goes first, so
    // the button never carries two.
    removeCheck();
    auto shape = KQCheckMark::layerWithPath(path, 1.5, strokeColor());
    // Centred, then moved one point right: x 6 and y 5.5 for the 20 by 20 button.
    shape->setFrame(platform::Rect((width - checkWidth) / 2 + 1, (height - checkHeight) / 2, checkWidth, checkHeight));
    checkShapeLayer_ = shape;

    setWantsLayer(true);
    layer()->addSublayer(shape);

    if (animated)
        KQCheckMark::strokeIn(*shape, CheckAnimationDuration);
}

void KQCheckboxButton::removeCheck()
{
    if (!checkShapeLayer_)
        return;
    // The layer must leave its parent before the reference is dropped, as the parent holds it too.
    checkShapeLayer_->removeFromSuperlayer();
    if (layer())
        layer()->setNeedsDisplay();
    checkShapeLayer_.reset();
}

void KQCheckboxButton::drawRect(platform::Painter& painter, platform::Rect dirtyRect)
{
    Button::drawRect(painter, dirtyRect);
    const double width = frame().width();
    const double height = frame().height();
    // The box takes 60 percent of each side: 12 by 12 at (4, 4) in a 20 by 20 button.
    const double boxWidth = platform::singlePrecision(0.6 * width);
    const double boxHeight = platform::singlePrecision(0.6 * height);
    platform::BezierPath box = platform::BezierPath::roundedRect(
        platform::Rect((width - boxWidth) / 2, (height - boxHeight) / 2, boxWidth, boxHeight), 2, 2);
    box.setLineWidth(1);
    painter.setStrokeColor(strokeColor());
    painter.stroke(box);
}

void KQCheckboxButton::setAccentColor(const platform::Color& color)
{
    currentAccent_ = color;
    setNeedsDisplay(true);
    // The mark's layer took its colour when it was made, so it is replaced, unanimated, to pick up
    // the new one.
    if (currentlyChecked_) {
        removeCheck();
        drawCheckAnimated(false);
    }
}
