/*
 * Stores a field's text, measures and draws it, and reports the user's edits to the delegate. The
 * plain value lives in Control; an optional styled copy in attributed_ takes precedence for
 * measuring and drawing until a new value or edit drops it. The first user change marks the field
 * as editing, and userDidEndEditing() clears the mark. Taking the focus may hand the edit to a
 * field editor through the installed provider, and the field then paints just its background.
 */
#include "platform/ui/controls/TextField.h"

#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/core/text/TextMeasurer.h"
#include "platform/ui/drawing/Painter.h"

#include <cmath>

namespace platform {

namespace {
constexpr double BezelInset = 2;  // each side of a bezeled field's text
// Constant-initialised, so it is null before any static initialiser runs
// and one of them may install the provider.
TextField::FieldEditingProvider editingProvider = nullptr;
}

// The plain and the styled placeholder are kept apart: setting one leaves the other alone.
struct TextField::Placeholder {
    QString string;
    std::optional<AttributedString> attributed;
};

TextField::TextField(Rect frame) : Control(frame)
{
    setObjectValue(QString());
}

// Defined here because destroying the unique_ptr needs the complete Placeholder type, which the
// header just declares.
TextField::~TextField() = default;

// Shared so that a new field copies the colours' names instead of making them.
const Color& TextField::initialBackgroundColor()
{
    static const Color color = Color::textBackgroundColor();
    return color;
}

const Color& TextField::initialTextColor()
{
    static const Color color = Color::controlTextColor();
    return color;
}

TextField::Placeholder& TextField::placeholder()
{
    // Made on the first write; the getters test placeholder_ themselves, so reading allocates
    // nothing.
    if (!placeholder_)
        placeholder_ = std::make_unique<Placeholder>();
    return *placeholder_;
}

QString TextField::placeholderString() const
{
    return placeholder_ ? placeholder_->string : QString();
}

void TextField::setPlaceholderString(const QString& placeholder)
{
    // A null string on a field without placeholders has nothing to clear, so no storage is made
    // for it.
    if (!placeholder.isNull() || placeholder_)
        this->placeholder().string = placeholder;
}

std::optional<AttributedString> TextField::placeholderAttributedString() const
{
    return placeholder_ ? placeholder_->attributed : std::nullopt;
}

void TextField::setPlaceholderAttributedString(const AttributedString& placeholder)
{
    this->placeholder().attributed = placeholder;
}

TextFieldPtr TextField::labelWithString(const QString& string)
{
    auto label = std::make_shared<TextField>();
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setLineBreakMode(LineBreakMode::Clipping);
    label->setStringValue(string);
    // Fitted last, once the bezel, line breaking and text that decide the size are set.
    label->sizeToFit();
    return label;
}

TextFieldPtr TextField::wrappingLabelWithString(const QString& string)
{
    auto label = labelWithString(string);
    // The label was fitted before wrapping was turned on and isn't fitted again. Until a preferred
    // width is set, its lines wrap at the width of its frame.
    label->setLineBreakMode(LineBreakMode::WordWrapping);
    // The default of 1 would keep intrinsicContentSize() measuring a single line despite the
    // wrapping mode.
    label->setMaximumNumberOfLines(0);
    label->setSelectable(true);
    return label;
}

TextFieldPtr TextField::textFieldWithString(const QString& string)
{
    auto field = std::make_shared<TextField>();
    field->setStringValue(string);
    field->sizeToFit();
    return field;
}

AttributedString TextField::attributedStringValue() const
{
    // A styled value is returned as it was set; the field's font and text colour apply just to
    // plain values.
    if (attributed_)
        return *attributed_;
    return AttributedString(stringValue(), Dictionary{{NSFontAttributeName, Value(font())},
                                                      {NSForegroundColorAttributeName, Value(textColor_)}});
}

void TextField::setAttributedStringValue(const AttributedString& string)
{
    Control::setObjectValue(string.string());
    attributed_ = string;
    invalidateIntrinsicContentSize();
}

void TextField::setObjectValue(const Value& value)
{
    // Without this, attributedStringValue() would go on returning the old styled text.
    attributed_.reset();
    Control::setObjectValue(value);
    invalidateIntrinsicContentSize();
}

void TextField::userDidChangeText(const QString& text)
{
    // One strong reference serves both notices, so the delegate can't go away between them.
    auto d = delegate();
    Control::setObjectValue(text);
    attributed_.reset();
    invalidateIntrinsicContentSize();
    // Typing "a" and then "ab" gives one begin and two change notices. The value is stored before
    // either, so the delegate reads the new text.
    if (!editing_) {
        editing_ = true;
        if (d)
            d->controlTextDidBeginEditing(this);
    }
    if (d)
        d->controlTextDidChange(this);
}

void TextField::userDidEndEditing()
{
    // Cleared before the delegate is told: if its reply makes the field lose the focus,
    // resignFirstResponder() won't report the end twice.
    editing_ = false;
    if (auto d = delegate())
        d->controlTextDidEndEditing(this);
}

void TextField::setCoveredByFieldEditor(bool covered)
{
    if (covered == coveredByFieldEditor_)
        return;
    coveredByFieldEditor_ = covered;
    setNeedsDisplay(true);
}

void TextField::setFieldEditingProvider(FieldEditingProvider provider)
{
    editingProvider = provider;
}

// Without a provider, or when no edit begins, the field takes the focus itself.
bool TextField::becomeFirstResponder()
{
    // When an edit begins the field editor has become first responder in
    // the field's place; declining keeps the window from putting the field
    // back over it.
    if (editingProvider && isEditable() && editingProvider(sharedAs<TextField>()))
        return false;
    return true;
}

bool TextField::resignFirstResponder()
{
    // The mark is set by the first change, so a field that had the focus but no typing gives no
    // end notice here.
    if (editing_)
        userDidEndEditing();
    return true;
}

bool TextField::wraps() const
{
    return lineBreakMode_ == LineBreakMode::WordWrapping || lineBreakMode_ == LineBreakMode::CharWrapping;
}

Size TextField::intrinsicContentSize() const
{
    const double inset = bezeled_ ? 2 * BezelInset : 0;
    const AttributedString text = attributedStringValue();
    // Empty text is measured as a space in the field's font, so an empty field keeps the height of
    // a line; its width is still reported as 0 plus the bezel.
    const AttributedString measured = text.length() ? text : AttributedString(QStringLiteral(" "),
        Dictionary{{NSFontAttributeName, Value(font())}});
    if (wraps() && maximumNumberOfLines_ != 1) {
        // The preferred width is used as given, while the frame's width loses the bezel first: a
        // bezeled frame 104 wide wraps at 100. A text height of 30.2 then gives 31 + 4 = 35.
        const double width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : frame().width() - inset;
        // The width is left open because the height was derived from it. With no usable width yet,
        // the text is measured as unwrapped below.
        if (width > 0)
            return Size{ViewNoIntrinsicMetric, std::ceil(TextMeasurer::heightForWidth(measured, width)) + inset};
    }
    const Size s = TextMeasurer::size(measured);
    return Size{std::ceil(text.length() ? s.width : 0) + inset, std::ceil(s.height) + inset};
}

void TextField::drawRect(Painter& painter, Rect)
{
    // Painted before the test for the field editor, so the background remains while the editor
    // draws the text.
    if (drawsBackground_) {
        painter.setFillColor(backgroundColor_);
        painter.fillRect(bounds());
    }
    if (coveredByFieldEditor_)
        return;
    const double inset = bezeled_ ? BezelInset : 0;
    const Rect box = bounds().insetBy(inset, inset);
    if (stringValue().isEmpty()) {
        if (placeholder_ && placeholder_->attributed)
            painter.drawAttributedStringInRect(*placeholder_->attributed, box);
        return;
    }
    AttributedString text = attributedStringValue();
    // A plain value takes the field's alignment; an attributed one keeps the
    // paragraph styles it brought.
    if (!attributed_ && alignment() != TextAlignment::Natural) {
        ParagraphStyle style;
        style.alignment = alignment();
        // Changes the local copy alone; the alignment is applied afresh at each drawing and never
        // stored in the value.
        text.addAttribute(NSParagraphStyleAttributeName, Value(style), Range{0, text.length()});
    }
    painter.drawAttributedStringInRect(text, box);
}

}  // namespace platform
