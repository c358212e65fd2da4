/*
 * Builds, sizes, clicks and paints push buttons, checkboxes and radio buttons from one set of
 * fields. A click arrives in mouseDown, passes to performClick, which may change the state through
 * setState, and ends in sendAction. Sizing and painting both measure the text from attributedTitle
 * and share the padding constants below, so a change to the layout in one must be matched in the
 * other. Rarely used properties sit in a side structure that stays null until a setter needs it.
 */
#include "platform/ui/controls/Button.h"

#include "platform/core/text/TextAttributes.h"
#include "platform/core/text/TextMeasurer.h"
#include "platform/ui/drawing/Painter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double TitlePadding = 12;  // left and right of a bordered title
constexpr double CheckboxBox = 18;   // the box of a checkbox or radio, with its gap
}  // namespace

ButtonPtr Button::buttonWithTitle_target_action(const QString& title, const std::shared_ptr<Responder>& target,
                                                const QString& action)
{
    auto b = std::make_shared<Button>();
    b->setTitle(title);
    b->setTarget(target);
    b->setAction(action);
    b->sizeToFit();
    return b;
}

ButtonPtr Button::buttonWithImage_target_action(const Image& image, const std::shared_ptr<Responder>& target,
                                                const QString& action)
{
    auto b = std::make_shared<Button>();
    // Replaces the default title "Button", which would otherwise still count towards the text
    // height in intrinsicContentSize.
    b->setTitle(QString());
    b->setImage(image);
    b->setImagePosition(CellImagePosition::ImageOnly);
    b->setTarget(target);
    b->setAction(action);
    b->sizeToFit();
    return b;
}

ButtonPtr Button::checkboxWithTitle_target_action(const QString& title, const std::shared_ptr<Responder>& target,
                                                  const QString& action)
{
    auto b = buttonWithTitle_target_action(title, target, action);
    b->setButtonType(ButtonType::Switch);
    b->setBordered(false);
    // Fits again because the first fit was made as a bordered push button: the text now gets 18
    // extra for the box instead of 24 for padding.
    b->sizeToFit();
    return b;
}

ButtonPtr Button::radioButtonWithTitle_target_action(const QString& title, const std::shared_ptr<Responder>& target,
                                                     const QString& action)
{
    auto b = checkboxWithTitle_target_action(title, target, action);
    // Needs no new fit, as intrinsicContentSize treats Switch and Radio alike.
    b->setButtonType(ButtonType::Radio);
    return b;
}

// The attributed and alternate titles, the alternate image and the key
// equivalent: most buttons have none of them.
struct Button::Extras {
    std::optional<AttributedString> attributedTitle;
    QString alternateTitle;
    Image alternateImage;
    QString keyEquivalent;
};

Button::Button(Rect frame) : Control(frame) {}

// Defined here, where Extras is a complete type, because unique_ptr must see the full type to
// delete it.
Button::~Button() = default;

// Creates the structure on first use, so call it only to write; the getters test extras_ and fall
// back to an empty value, leaving a plain button without the allocation.
Button::Extras& Button::extras()
{
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    return *extras_;
}

QString Button::alternateTitle() const
{
    return extras_ ? extras_->alternateTitle : QString();
}

void Button::setAlternateTitle(const QString& title)
{
    // A null title on a button without extras is already what the getter returns, so nothing is
    // allocated. Once extras exist, null must be stored to clear an earlier title.
    if (!title.isNull() || extras_)
        extras().alternateTitle = title;
}

const Image& Button::alternateImage() const
{
    // Shared by all buttons without extras, and static so that the returned reference stays valid
    // after the call.
    static const Image none;
    return extras_ ? extras_->alternateImage : none;
}

void Button::setAlternateImage(const Image& image)
{
    extras().alternateImage = image;
}

QString Button::keyEquivalent() const
{
    return extras_ ? extras_->keyEquivalent : QString();
}

void Button::setKeyEquivalent(const QString& key)
{
    if (!key.isNull() || extras_)
        extras().keyEquivalent = key;
}

const Image& Button::shownImage() const
{
    const Image& alternate = alternateImage();
    // An alternate of zero width counts as not set. Off and Mixed both show the normal image.
    return state_ == ControlStateValue::On && alternate.size().width > 0 ? alternate : image_;
}

void Button::setTitle(const QString& title)
{
    title_ = title;
    // A plain title replaces an attributed one; if the old one stayed, attributedTitle would keep
    // returning it and the new text would never be painted.
    if (extras_)
        extras_->attributedTitle.reset();
    invalidateIntrinsicContentSize();
    setNeedsDisplay(true);
}

AttributedString Button::attributedTitle() const
{
    if (extras_ && extras_->attributedTitle)
        return *extras_->attributedTitle;
    // Built anew on each call, so it follows the button's current font and title_.
    return AttributedString(title_, Dictionary{{NSFontAttributeName, Value(font())}});
}

void Button::setAttributedTitle(const AttributedString& title)
{
    extras().attributedTitle = title;
    // Keeps the plain text in step, because sizing and painting test title_ to decide whether
    // there is a title at all.
    title_ = title.string();
    invalidateIntrinsicContentSize();
    setNeedsDisplay(true);
}

void Button::setImage(const Image& image)
{
    image_ = image;
    invalidateIntrinsicContentSize();
    setNeedsDisplay(true);
}

void Button::setState(long state)
{
    // Normalises the value before storing it: Mixed becomes On unless it is allowed, and anything
    // other than Off, On and Mixed also becomes On.
    if (state == ControlStateValue::Mixed && !allowsMixedState_)
        state = ControlStateValue::On;
    else if (state != ControlStateValue::Mixed && state != ControlStateValue::Off)
        state = ControlStateValue::On;
    state_ = state;
    setNeedsDisplay(true);
}

void Button::setNextState()
{
    // With mixed allowed, three calls go from Off through On and Mixed back to Off; without it,
    // two calls suffice. A Mixed state left over from before the flag was cleared goes to Off.
    if (state_ == ControlStateValue::Off)
        setState(ControlStateValue::On);
    else if (state_ == ControlStateValue::On && allowsMixedState_)
        setState(ControlStateValue::Mixed);
    else
        setState(ControlStateValue::Off);
}

bool Button::toggles() const
{
    switch (type_) {
    case ButtonType::PushOnPushOff:
    case ButtonType::Toggle:
    case ButtonType::Switch:
    case ButtonType::OnOff:
        return true;
    default:
        return false;
    }
}

// The state changes before the action is sent, so a receiver that reads the button sees the new
// value. Clicking a radio button that is already On leaves it On but still sends the action. A
// disabled button does neither.
void Button::performClick(const ObjectPtr&)
{
    if (!isEnabled())
        return;
    if (type_ == ButtonType::Radio)
        setState(ControlStateValue::On);
    else if (toggles())
        setNextState();
    sendAction();
}

void Button::mouseDown(const Event&)
{
    // Goes through the virtual performClick, so a subclass that overrides it handles mouse clicks
    // as well.
    performClick();
}

// Rounds the text up, then adds room for image and frame. Text of 40.3 by 15.2 becomes 41 by 16: a
// bordered push button is 41 + 24 = 65 wide and 21 high, a checkbox 41 + 18 = 59 wide and 16 high.
// A 16 wide image beside the text adds 16 + 4 more.
Size Button::intrinsicContentSize() const
{
    const Size text = title_.isEmpty() ? Size{} : TextMeasurer::size(attributedTitle());
    double width = std::ceil(text.width);
    double height = std::ceil(text.height);
    // Measures image_ and not shownImage, so the size does not change when the state does.
    if (imagePosition_ != CellImagePosition::NoImage && image_.size().width > 0) {
        width = imagePosition_ == CellImagePosition::ImageOnly ? image_.size().width : width + image_.size().width + 4;
        height = std::max(height, image_.size().height);
    }
    if (type_ == ButtonType::Switch || type_ == ButtonType::Radio)
        width += CheckboxBox;
    else if (bordered_)
        width += 2 * TitlePadding, height = std::max(height, 21.0);
    return Size{width, height};
}

Rect Button::imageRect() const
{
    const Image& shown = shownImage();
    return ImagePlacement::rectForImage(shown.size(), bounds(), imageScaling_, ImageAlignment::Center);
}

void Button::drawRect(Painter& painter, Rect)
{
    const Rect b = bounds();
    // Boxed types never reach the bezel branch, whatever bordered_ holds.
    const bool boxed = type_ == ButtonType::Switch || type_ == ButtonType::Radio;
    if (boxed) {
        // The box (a circle for a radio button) at the leading edge, filled when on.
        const Rect box(b.origin.x + 1.5, b.origin.y + (b.height() - 14) / 2, 13, 13);
        // Mixed is filled like On; just the mark drawn below tells them apart.
        painter.setFillColor(state_ == ControlStateValue::Off ? Color::controlBackgroundColor()
                                                                : Color::selectedTextBackgroundColor());
        painter.setStrokeColor(Color::colorWithCalibratedWhite(0, 0.35));
        if (type_ == ButtonType::Radio) {
            painter.fillOval(box);
            painter.strokeOval(box);
        } else {
            painter.fillRoundedRect(box, 3, 3);
            painter.strokeRoundedRect(box, 3, 3);
        }
        // The mark: a dot for a chosen radio button, a tick for a checkbox
        // that is on, a dash for a mixed one. Drawn from the box's middle,
        // so it lands the same way up in flipped and unflipped views.
        const double cx = box.midX(), cy = box.midY();
        // Sign that turns "up" into a y offset. With cy at 10 the tick's low corner lies at y 7.5
        // in an unflipped view and at 12.5 in a flipped one, below the middle on screen in both.
        const double up = isFlipped() ? -1 : 1;
        painter.setStrokeColor(Color::colorWithCalibratedWhite(0, 0.85));
        painter.setFillColor(Color::colorWithCalibratedWhite(0, 0.85));
        if (state_ == ControlStateValue::On && type_ == ButtonType::Radio) {
            painter.fillOval(Rect(cx - 2.5, cy - 2.5, 5, 5));
        } else if (state_ == ControlStateValue::On) {
            painter.strokeLine(Point(cx - 3.5, cy), Point(cx - 1, cy - 2.5 * up), 2);
            painter.strokeLine(Point(cx - 1, cy - 2.5 * up), Point(cx + 3.5, cy + 3 * up), 2);
        } else if (state_ == ControlStateValue::Mixed) {
            painter.strokeLine(Point(cx - 3, cy), Point(cx + 3, cy), 2);
        }
    } else if (bordered_) {
        const Rect bezel = b.insetBy(0.5, 0.5);
        painter.setFillColor(Color::controlBackgroundColor());
        painter.fillRoundedRect(bezel, 4, 4);
        painter.setStrokeColor(Color::colorWithCalibratedWhite(0, 0.25));
        painter.strokeRoundedRect(bezel, 4, 4);
    }
    // Painted after the bezel, which would otherwise cover it, and before the title. A disabled
    // button shows its image at half opacity.
    const Image& shown = shownImage();
    if (imagePosition_ != CellImagePosition::NoImage && shown.size().width > 0)
        painter.drawImage(shown, imageRect(), Rect(), CompositingOperation::SourceOver, isEnabled() ? 1.0 : 0.5);
    if (!title_.isEmpty() && imagePosition_ != CellImagePosition::ImageOnly) {
        // A push button shows its title in the middle; a checkbox or radio
        // button right of its box. Both are centred vertically.
        const AttributedString title = attributedTitle();
        const Size size = TextMeasurer::size(title);
        // In a push button 100 wide, text of 40 starts 30 from the edge. Text of 120 would start
        // at -10, so the offset is held at 0 and the width below is cut to 100.
        const double left = boxed ? b.origin.x + CheckboxBox : b.origin.x + std::max(0.0, (b.width() - size.width) / 2);
        // Turns negative when a checkbox is narrower than the 18 kept for its box; the rectangle
        // below clamps it to 0.
        const double width = std::min(size.width, b.maxX() - left);
        painter.drawAttributedStringInRect(
            title, Rect(left, b.origin.y + std::max(0.0, (b.height() - size.height) / 2), std::max(0.0, width),
                        std::min(size.height, b.height())));
    }
}

}  // namespace platform
