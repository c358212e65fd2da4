/*
 * Shows an image inside an outline item and lets the user select, rescale, copy, cut, move or
 * remove it. Becoming first responder shows the frame and the overlay, which is built on first
 * use, and resigning hides them again. A corner drag changes the view's own scale as it goes, and
 * the item is told the result once, on mouse up. Removing and moving are only requested from the
 * item, and copying asks it for the stored bytes. Without an item these requests do nothing, and
 * copying falls back to the shown image.
 */
#include "items/KQInlineImageView.h"

#include "foundation/ui/KQAppearanceManager.h"
#include "foundation/ui/KQShadowHelper.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Log.h"
#include "platform/core/graphics/ImageRep.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardType.h"
#include "platform/ui/pasteboard/PasteboardValue.h"
#include "platform/ui/views/Cursor.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

#include <cmath>

using namespace platform;

namespace {

// The bottom-right square the user grabs to rescale the image.
constexpr double DragCornerSize = 12;

std::shared_ptr<TextField> makeOverlayLabel()
{
    auto label = std::make_shared<TextField>();
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setBordered(false);
    label->setTextColor(Color::whiteColor());
    label->setFont(Font::boldSystemFontOfSize(12));
    label->setDrawsBackground(true);
    label->setBackgroundColor(KQAppearanceManager::editorOverlayUIColor());
    // The layer has to be asked for before its corners and border can be set.
    label->setWantsLayer(true);
    label->layer()->setCornerRadius(5);
    // Clips the label's background to the rounded corners.
    label->layer()->setMasksToBounds(true);
    label->layer()->setBorderWidth(2);
    label->layer()->setBorderColor(KQAppearanceManager::editorOverlayUIColor());
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

// The selection frame: just inside the view's edges, 2 points wide.
BezierPath framePath(Size size)
{
    // A stroke is centred on its path, so a 2 point line on a path 1 point inside covers exactly
    // the outer 2 points and none of it is cut off. A view of 100 by 50 gives a path of 98 by 48.
    BezierPath frame = BezierPath::rect(Rect(1, 1, size.width - 2, size.height - 2));
    frame.setLineWidth(2);
    return frame;
}

BezierPath triangle(Point a, Point b, Point c)
{
    BezierPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closePath();
    path.setLineWidth(2);
    return path;
}

void activateFormat(const char* format, const ViewsDictionary& views)
{
    LayoutConstraint::activateConstraints(
        LayoutConstraint::constraintsWithVisualFormat(QString::fromLatin1(format), 0, {}, views));
}

}  // namespace

KQInlineImageView::KQInlineImageView()
{
    setTranslatesAutoresizingMaskIntoConstraints(false);
    setAnimates(false);
}

std::shared_ptr<KQInlineImageView> KQInlineImageView::self()
{
    return sharedAs<KQInlineImageView>();
}

void KQInlineImageView::scaleToFactor(float factor)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    // The second test refuses infinity.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    if (factor != scalingFactor_) {
        scalingFactor_ = factor;
        // The intrinsic size is computed from the factor, so layout has to ask for it again or the
        // view would keep its old size.
        invalidateIntrinsicContentSize();
    }
}

Size KQInlineImageView::intrinsicContentSize() const
{
    // The size comes from pixels, not points: an image of 800 by 600 pixels at factor 0.5 asks for
    // 400 by 300.
    if (!image().representations().isEmpty())
        return Size{image().pixelsWide() * double(scalingFactor_), image().pixelsHigh() * double(scalingFactor_)};
    Size size = ImageView::intrinsicContentSize();
    // The no-metric value is a marker, not a length, and scaling it would destroy its meaning for
    // layout.
    if (size.width != ViewNoIntrinsicMetric)
        size.width *= scalingFactor_;
    if (size.height != ViewNoIntrinsicMetric)
        size.height *= scalingFactor_;
    return size;
}

// MARK: Selection

bool KQInlineImageView::becomeFirstResponder()
{
    drawOutline_ = true;
    setNeedsDisplay(true);
    // The button stands for the whole overlay. buildOverlay creates both labels before it, so once
    // the button exists the labels do too, and the type label can be used below without a check.
    if (!removeButton_)
        buildOverlay();
    removeButton_->setHidden(false);
    typeLabel_->setHidden(false);
    return true;
}

bool KQInlineImageView::resignFirstResponder()
{
    disableOverlayUI();
    return true;
}

// Also runs for a view that was never selected, whose button and label do not exist yet, hence the
// checks. The scale label is left alone here, as the drag methods show and hide it.
void KQInlineImageView::disableOverlayUI()
{
    drawOutline_ = false;
    setNeedsDisplay(true);
    if (removeButton_)
        removeButton_->setHidden(true);
    if (typeLabel_)
        typeLabel_->setHidden(true);
}

void KQInlineImageView::buildOverlay()
{
    scalingLabel_ = makeOverlayLabel();
    addSubview(scalingLabel_);
    scalingLabel_->setHidden(true);

    typeLabel_ = makeOverlayLabel();
    addSubview(typeLabel_);
    typeLabel_->setHidden(true);
    // The type is known to the item, not to the view. A stored type of "png" is shown as "PNG",
    // and the label stays empty if the item has no record for this view.
    if (auto owner = item()) {
        if (auto record = owner->getImageAndTypeInImageView(self()))
            typeLabel_->setStringValue(record->value(QStringLiteral("type")).string().toUpper());
    }

    removeButton_ = std::make_shared<Button>();
    removeButton_->setBordered(false);
    removeButton_->setButtonType(ButtonType::MomentaryChange);
    removeButton_->setTitle(QString());
    removeButton_->setImage(Image::named(QStringLiteral("closeround")).value_or(Image()));
    removeButton_->setImageScaling(ImageScaling::ProportionallyDown);
    removeButton_->setImagePosition(CellImagePosition::ImageOnly);
    removeButton_->setTarget(self());
    // The action is given by name and has to match an entry in actionTable.
    removeButton_->setAction(QStringLiteral("pushRemove"));
    removeButton_->setShadow(KQShadowHelper::uniformNSShadowBlackWithAlpha(1.0f, 4.0f, 0));
    removeButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(removeButton_);

    const ViewsDictionary row{{QStringLiteral("button"), removeButton_},
                              {QStringLiteral("labelScale"), scalingLabel_},
                              {QStringLiteral("labelType"), typeLabel_}};
    // The gap of at least 0 after the button takes up the spare width, so the button stays at the
    // left and the two labels at the right.
    activateFormat("H:|-10-[button(14.0)]->=0-[labelScale]-<=8-[labelType]-<=10-|", row);
    activateFormat("V:|-10-[button(14.0)]", {{QStringLiteral("button"), removeButton_}});
    activateFormat("V:|-9-[label]", {{QStringLiteral("label"), scalingLabel_}});
    activateFormat("V:|-6-[label]", {{QStringLiteral("label"), typeLabel_}});
    scalingLabel_->setContentCompressionResistancePriority(250, LayoutConstraintOrientation::Horizontal);
    // Lower than the scale label's 250, so in a narrow image the type label is squeezed first and
    // the percentage stays readable longer.
    typeLabel_->setContentCompressionResistancePriority(240, LayoutConstraintOrientation::Horizontal);
}

void KQInlineImageView::setImage(const Image& image)
{
    // A view never selected has no overlay to hide. Otherwise the frame, button and type label are
    // taken away before the new image is shown.
    if (removeButton_)
        disableOverlayUI();
    ImageView::setImage(image);
}

// MARK: Events

void KQInlineImageView::mouseDragged(const Event& event)
{
    // A null view stands for the window's own coordinates, in which the event gives its position.
    const Point p = convertPoint_fromView(event.locationInWindow(), nullptr);
    const double width = bounds().size.width;
    // In a view 200 points wide the corner covers x between 188 and 200 and y between 0 and 12,
    // limits excluded. Once the pointer has been in it, dragScalingActive_ keeps the scaling going
    // outside the corner until mouse up.
    const bool inDragCorner = p.x > width - DragCornerSize && p.x < width && p.y > 0 && p.y < DragCornerSize;
    if (inDragCorner)
        dragScalingActive_ = true;
    else if (!dragScalingActive_)
        return;

    // An image without pixels has no size to follow the pointer with.
    const int pixelsWide = image().pixelsWide();
    const int pixelsHigh = image().pixelsHigh();
    if (pixelsWide <= 0 || pixelsHigh <= 0)
        return;

    // Dividing by the pixel width makes the right edge follow the pointer: at x 200 an image 800
    // pixels wide gets factor 0.25. The height follows by the same factor, so the proportions
    // stay.
    const float factor = float(p.x / pixelsWide);
    const Size button = removeButton_ ? removeButton_->bounds().size : Size{};
    const bool stillLargerThanButton = pixelsWide * factor > button.width && pixelsHigh * factor > button.height;
    // Growing is allowed at any size, but shrinking only while both sides stay larger than the
    // remove button. For a 14 by 14 button and an image of 800 by 100 at scale 1, factor 0.25
    // passes with a height of 25, while 0.125 is refused with 12.5. A pointer left of the view
    // gives a negative factor, which fails both tests.
    if (!(factor > scalingFactor_ || stillLargerThanButton))
        return;

    scaleToFactor(factor);
    // The label exists only once the overlay has been built, so a drag before the first selection
    // rescales without showing a percentage.
    if (scalingLabel_) {
        // The conversion to int cuts off the fraction, so a factor of 0.376 is shown as 37%.
        scalingLabel_->setStringValue(QString::asprintf("%i%%", int(scalingFactor_ * 100)));
        scalingLabel_->setHidden(false);
    }
}

void KQInlineImageView::mouseUp(const Event&)
{
    // A click selects the image on release. The comparison avoids asking for a focus the view
    // already has.
    if (auto w = window(); w && w->firstResponder().get() != this)
        w->makeFirstResponder(self());
    if (dragScalingActive_) {
        dragScalingActive_ = false;
        // Reported once for the whole drag, not for each movement, so the item can treat it as a
        // single edit.
        if (auto owner = item())
            owner->imageScalingDidChange(self(), scalingFactor_);
        if (scalingLabel_)
            scalingLabel_->setHidden(true);
    }
}

void KQInlineImageView::keyDown(const Event& event)
{
    // Delete removes the image; other keys must not reach the item's text.
    if (event.keyCode() == KeyCode::Delete)
        removeFromItem();
}

void KQInlineImageView::rightMouseUp(const Event& event)
{
    auto menu = Menu::make();
    menu->setDelegate(std::static_pointer_cast<MenuDelegate>(self()));
    menu->addItemWithTitle_action_keyEquivalent(QStringLiteral("Remove Image"), QStringLiteral("removeFromItem"),
                                                QString());
    menu->addItem(MenuItem::separatorItem());
    menu->addItemWithTitle_action_keyEquivalent(QStringLiteral("Cut"), QStringLiteral("cut:"), QStringLiteral("x"))
        ->setKeyEquivalentModifierMask(EventModifierFlags::Command);
    menu->addItemWithTitle_action_keyEquivalent(QStringLiteral("Copy"), QStringLiteral("copy:"), QStringLiteral("c"))
        ->setKeyEquivalentModifierMask(EventModifierFlags::Command);
    menu->addItem(MenuItem::separatorItem());
    auto owner = item();
    // The flag is false for up and true for down, here and in the move requests. Without an item
    // neither move is offered.
    const bool canMoveUp = owner && owner->canMoveImageWithView(self(), false);
    const bool canMoveDown = owner && owner->canMoveImageWithView(self(), true);
    menu->addItemWithTitle_action_keyEquivalent(localized("Move Up"),
                                                canMoveUp ? QStringLiteral("moveUp:") : QString(), QString());
    menu->addItemWithTitle_action_keyEquivalent(localized("Move Down"),
                                                canMoveDown ? QStringLiteral("moveDown:") : QString(), QString());
    Menu::popUpContextMenu_withEvent_forView(menu, event, self());
}

// MARK: Actions

const ActionTable& KQInlineImageView::actionTable() const
{
    // Names used by the remove button and the menu entries are resolved here, with the image
    // view's own table as the parent. A new command needs an entry here as well as its menu item.
    static const ActionTable table = ActionTable::of<KQInlineImageView>(
        &ImageView::actionTable(), {{"pushRemove", &KQInlineImageView::pushRemove},
                                    {"removeFromItem", &KQInlineImageView::removeFromItem},
                                    {"copy:", &KQInlineImageView::copy},
                                    {"cut:", &KQInlineImageView::cut},
                                    {"moveUp:", &KQInlineImageView::moveUp},
                                    {"moveDown:", &KQInlineImageView::moveDown}});
    return table;
}

bool KQInlineImageView::validateMenuItem(MenuItem* menuItem)
{
    // Cut is accepted whatever the view's state, and the base class decides about the other
    // commands.
    if (menuItem && menuItem->action() == QStringLiteral("cut:"))
        return true;
    return ImageView::validateMenuItem(menuItem);
}

void KQInlineImageView::pushRemove()
{
    removeFromItem();
}

void KQInlineImageView::removeFromItem()
{
    if (auto owner = item())
        owner->removeAttachedImageWithView(self());
}

void KQInlineImageView::copy(const ObjectPtr&)
{
    auto pasteboard = Pasteboard::generalPasteboard();
    // Old contents go first, so nothing from an earlier copy stays beside the image.
    pasteboard->clearContents();

    std::optional<QByteArray> png;
    if (auto owner = item()) {
        if (auto record = owner->getImageAndTypeInImageView(self())) {
            const QByteArray data = record->value(QStringLiteral("data")).data();
            // Stored PNG bytes go out unchanged, without being encoded again. Other types are
            // decoded and converted to PNG, and bytes that cannot be decoded leave png unset for
            // the fallback below.
            if (record->value(QStringLiteral("type")).string() == QStringLiteral("png")) {
                png = data;
            } else if (auto rep = BitmapImageRep::imageRepWithData(data)) {
                png = rep->representationUsingType(BitmapImageFileType::PNG);
            }
        }
    }
    // Stored bytes that will not re-encode still leave the shown image on
    // the pasteboard rather than nothing.
    if (png && !png->isEmpty()) {
        pasteboard->setData_forType(*png, PasteboardType::PNG);
        return;
    }
    log(QStringLiteral("Warning: Falling back to copying NSImage.image!"));
    pasteboard->writeObjects({PasteboardValue::make(Value(image()))});
}

void KQInlineImageView::cut(const ObjectPtr& sender)
{
    // Copying has to come first, because it gets the stored bytes from the item, which gives none
    // for a view that is no longer one of its own.
    copy(sender);
    removeFromItem();
}

void KQInlineImageView::moveUp(const ObjectPtr&)
{
    if (auto owner = item())
        owner->requestMoveImageWithView(self(), false);
}

void KQInlineImageView::moveDown(const ObjectPtr&)
{
    if (auto owner = item())
        owner->requestMoveImageWithView(self(), true);
}

// MARK: Drawing

void KQInlineImageView::drawRect(Painter& painter, Rect dirtyRect)
{
    // The image is drawn first so that the frame and the drag corner lie on top of it.
    ImageView::drawRect(painter, dirtyRect);
    if (!drawOutline_)
        return;
    drawFrameSolidStyle(painter);
    drawDragArea(painter);
}

void KQInlineImageView::drawFrameSolidStyle(Painter& painter)
{
    painter.setStrokeColor(KQAppearanceManager::editorOverlayUIColor());
    painter.stroke(framePath(bounds().size));
}

void KQInlineImageView::drawDragArea(Painter& painter)
{
    const double w = bounds().size.width;
    // In a view 200 points wide the corners are (186, 2), (198, 2) and (198, 14), a triangle just
    // inside the selection frame at the bottom right.
    const BezierPath outer = triangle(Point{w - 14, 2}, Point{w - 2, 2}, Point{w - 2, 14});
    painter.setFillColor(Color::whiteColor());
    painter.fill(outer);
    painter.setStrokeColor(KQAppearanceManager::editorOverlayUIColor());
    painter.stroke(outer);

    // Uses the stroke colour set above and shares the outer triangle's right-angled corner, which
    // leaves a second slanting line as the grip.
    painter.stroke(triangle(Point{w - 8.6, 2}, Point{w - 2, 2}, Point{w - 2, 8.6}));
}

void KQInlineImageView::drawFrameAntStyle(Painter& painter)
{
    BezierPath frame = framePath(bounds().size);
    frame.setLineDash({4, 4}, 0);
    painter.setStrokeColor(Color::blackColor());
    painter.stroke(frame);
    frame.setLineDash({4, 4}, 4);
    painter.setStrokeColor(Color::whiteColor());
    painter.stroke(frame);
}

void KQInlineImageView::setResizingCursor()
{
    Cursor(Image::named(QStringLiteral("cursorResizeDiagonal")).value_or(Image()), Point{4, 4}).set();
}
