#pragma once

#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/ControlTextDelegate.h"

#include <optional>

namespace platform {

enum class TextFieldBezelStyle { Square = 0, Rounded = 1 };

// A text field or label: its value, flags and look. Editing itself comes
// from the text system (or the host); it reports through userDidChangeText
// and userDidEndEditing, which tell the delegate. Setting the value from
// code tells nobody. Becoming first responder starts an edit through the
// field editing provider, when one is installed.
class TextField : public Control {
public:
    explicit TextField(Rect frame = Rect());
    ~TextField() override;
    // A label: not editable or selectable, no bezel or background.
    static std::shared_ptr<TextField> labelWithString(const QString& string);
    static std::shared_ptr<TextField> wrappingLabelWithString(const QString& string);
    static std::shared_ptr<TextField> textFieldWithString(const QString& string);
    QString className() const override { return QStringLiteral("NSTextField"); }

    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_ || editable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    bool isBezeled() const { return bezeled_; }
    void setBezeled(bool bezeled) { bezeled_ = bezeled; invalidateIntrinsicContentSize(); }
    TextFieldBezelStyle bezelStyle() const { return bezelStyle_; }
    void setBezelStyle(TextFieldBezelStyle style) { bezelStyle_ = style; }
    bool isBordered() const { return bordered_; }
    void setBordered(bool bordered) { bordered_ = bordered; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws) { drawsBackground_ = draws; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; setNeedsDisplay(true); }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; invalidateIntrinsicContentSize(); }
    long maximumNumberOfLines() const { return maximumNumberOfLines_; }
    void setMaximumNumberOfLines(long lines) { maximumNumberOfLines_ = lines; }
    // The width a wrapping label lays itself out in (0: its frame's).
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; invalidateIntrinsicContentSize(); }
    QString placeholderString() const;
    void setPlaceholderString(const QString& placeholder);
    std::optional<AttributedString> placeholderAttributedString() const;
    void setPlaceholderAttributedString(const AttributedString& placeholder);

    // The value with the field's font and colour (or the one set).
    AttributedString attributedStringValue() const;
    void setAttributedStringValue(const AttributedString& string);
    void setObjectValue(const Value& value) override;

    std::shared_ptr<ControlTextDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ControlTextDelegate>& delegate) { delegate_ = delegate; }

    // The editing side (text system, host, tests).
    virtual void userDidChangeText(const QString& text);
    // Return, Tab or the focus leaving.
    virtual void userDidEndEditing();
    bool isEditing() const { return editing_; }
    // The field editor sits over the field while it edits and draws the
    // text itself; the field then draws only its background.
    bool isCoveredByFieldEditor() const { return coveredByFieldEditor_; }
    void setCoveredByFieldEditor(bool covered);

    // Starts an edit of a field that has just become first responder (the
    // field editor then holds the focus) and answers whether one began. The
    // text system installs it: controls know no field editor.
    using FieldEditingProvider = bool (*)(const std::shared_ptr<TextField>& field);
    static void setFieldEditingProvider(FieldEditingProvider provider);

    bool acceptsFirstResponder() const override { return isSelectable(); }
    // An editable field starts an edit through the provider; the field
    // editor then is the window's first responder instead of the field.
    bool becomeFirstResponder() override;
    // Losing the focus ends an edit in progress.
    bool resignFirstResponder() override;
    Size intrinsicContentSize() const override;
    void drawRect(Painter& painter, Rect dirtyRect) override;

private:
    bool wraps() const;
    // Placeholders live on the side: most fields show a value, not a hint.
    struct Placeholder;
    Placeholder& placeholder();
    static const Color& initialBackgroundColor();
    static const Color& initialTextColor();

    bool editable_ = true;
    bool selectable_ = true;
    bool bezeled_ = true;
    TextFieldBezelStyle bezelStyle_ = TextFieldBezelStyle::Square;
    bool bordered_ = false;
    bool drawsBackground_ = true;
    Color backgroundColor_ = initialBackgroundColor();
    Color textColor_ = initialTextColor();
    LineBreakMode lineBreakMode_ = LineBreakMode::Clipping;
    long maximumNumberOfLines_ = 1;
    double preferredMaxLayoutWidth_ = 0;
    std::unique_ptr<Placeholder> placeholder_;
    std::optional<AttributedString> attributed_;
    std::weak_ptr<ControlTextDelegate> delegate_;
    bool editing_ = false;
    bool coveredByFieldEditor_ = false;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
