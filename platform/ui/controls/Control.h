#pragma once

#include "platform/core/base/Value.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/ui/views/View.h"

#include <QString>

namespace platform {

enum class ControlSize { Regular = 0, Small = 1, Mini = 2, Large = 3 };

// A view with a value and a target/action pair. Setting the value from
// code never sends the action; user input (host or test) does, through
// sendAction. A null target means the responder chain.
class Control : public View, public ValidatedUserInterfaceItem {
public:
    explicit Control(Rect frame = Rect()) : View(frame) {}
    QString className() const override { return QStringLiteral("NSControl"); }

    std::shared_ptr<Responder> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<Responder>& target) { target_ = target; }
    QString action() const override { return action_; }
    void setAction(const QString& action) { action_ = action; }
    long tag() const override { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    // The value, in its several forms.
    virtual Value objectValue() const { return value_; }
    virtual void setObjectValue(const Value& value);
    QString stringValue() const;
    void setStringValue(const QString& string) { setObjectValue(string); }
    int intValue() const;
    void setIntValue(int value) { setObjectValue(value); }
    long integerValue() const;
    void setIntegerValue(long value) { setObjectValue(Value(qint64(value))); }
    double doubleValue() const;
    void setDoubleValue(double value) { setObjectValue(value); }

    Font font() const { return font_; }
    void setFont(const Font& font);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    ControlSize controlSize() const { return controlSize_; }
    void setControlSize(ControlSize size) { controlSize_ = size; }

    // Sends the control's action to its target (or along the chains of the
    // key and main windows, then the application) with this control as sender; answers whether it was handled.
    bool sendAction();
    bool sendAction_to(const QString& action, const std::shared_ptr<Responder>& target);
    // A size that fits the content (the intrinsic size where there is one).
    virtual void sizeToFit();

private:
    // One shared font value, so a new control copies its name instead of making one.
    static const Font& initialFont();

    std::weak_ptr<Responder> target_;
    QString action_;
    long tag_ = 0;
    bool enabled_ = true;
    bool continuous_ = false;
    Value value_;
    Font font_ = initialFont();
    TextAlignment alignment_ = TextAlignment::Natural;
    ControlSize controlSize_ = ControlSize::Regular;
};

}  // namespace platform
