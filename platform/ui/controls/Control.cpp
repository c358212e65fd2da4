/*
 * Keeps a control's value in one place and converts it on demand to text, whole numbers or a
 * double, and delivers the action to a target or through the application. The conversions read the
 * virtual objectValue() rather than the field, so a subclass that overrides it changes what they
 * all return.
 */
#include "platform/ui/controls/Control.h"

#include "platform/ui/views/Application.h"

#include <cmath>

namespace platform {

const Font& Control::initialFont()
{
    static const Font font = Font::systemFontOfSize(Font::systemFontSize());
    return font;
}

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    setNeedsDisplay(true);
}

void Control::setObjectValue(const Value& value)
{
    value_ = value;
    setNeedsDisplay(true);
}

QString Control::stringValue() const
{
    const Value v = objectValue();
    if (v.isString())
        return v.string();
    if (v.isNumber())
        return !v.number()->isFloatingPoint() ? QString::number(v.longLongValue()) : QString::number(v.doubleValue());
    return v.isNull() ? QString() : v.description();
}

int Control::intValue() const
{
    const Value v = objectValue();
    // Text is read as a double and rounded half away from zero, so "2.5" gives 3 and "-2.5" gives
    // -3; text that is not a number gives 0.
    return v.isString() ? int(std::lround(v.string().trimmed().toDouble())) : v.intValue();
}

long Control::integerValue() const
{
    const Value v = objectValue();
    return v.isString() ? long(std::llround(v.string().trimmed().toDouble())) : long(v.longLongValue());
}

double Control::doubleValue() const
{
    const Value v = objectValue();
    return v.isString() ? v.string().trimmed().toDouble() : v.doubleValue();
}

void Control::setFont(const Font& font)
{
    font_ = font;
    invalidateIntrinsicContentSize();
    setNeedsDisplay(true);
}

bool Control::sendAction()
{
    // The target is held weakly, so one that has been destroyed arrives here as null and the
    // action goes through the application instead.
    return sendAction_to(action_, target());
}

bool Control::sendAction_to(const QString& action, const std::shared_ptr<Responder>& target)
{
    if (action.isEmpty() || !enabled_)
        return false;
    auto self = sharedAs<Control>();
    if (target)
        return target->performAction(action, self);
    return Application::sharedApplication().sendAction(action, nullptr, self);
}

void Control::sizeToFit()
{
    const Size s = intrinsicContentSize();
    Size size = frame().size;
    if (s.width != ViewNoIntrinsicMetric)
        size.width = s.width;
    if (s.height != ViewNoIntrinsicMetric)
        size.height = s.height;
    setFrameSize(size);
}

}  // namespace platform
