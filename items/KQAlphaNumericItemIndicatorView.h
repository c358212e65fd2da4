#pragma once

#include "items/KQItemIndicatorView.h"
#include "platform/ui/controls/TextField.h"

// An indicator that shows a one-line text label; subclasses choose the text.
class KQAlphaNumericItemIndicatorView : public KQItemIndicatorView {
public:
    explicit KQAlphaNumericItemIndicatorView(platform::Rect frame = platform::Rect())
        : KQItemIndicatorView(frame)
    {
    }
    static std::shared_ptr<KQAlphaNumericItemIndicatorView> make(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQAlphaNumericItemIndicatorView"); }

    // The base set-up, then a black label in the default item text font.
    void setUp() override;

    const std::shared_ptr<platform::TextField>& label() const { return label_; }
    platform::Color textColor() const { return textColor_; }
    void setTextColor(const platform::Color& color);
    // Shows the string and takes the label's fitted size as the indicator's.
    void setText(const QString& text);

private:
    std::shared_ptr<platform::TextField> label_;
    platform::Color textColor_ = platform::Color::blackColor();
};
