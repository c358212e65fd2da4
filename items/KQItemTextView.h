#pragma once

#include "items/KQEditorTextView.h"

#include <memory>
#include <optional>

// The text view of an item's text: it can paint a category colour behind
// the whole text, begins the item's editing when it takes the focus, and
// trims through its own delete action so trimming is undone like typing.
class KQItemTextView : public KQEditorTextView {
public:
    using KQEditorTextView::KQEditorTextView;
    QString className() const override { return QStringLiteral("KQItemTextView"); }

    void awakeFromNib() override;
    void setFrame(platform::Rect frame) override;

    void setCategoryColor(const platform::Color& color);
    void setBackColor_ForRange(const platform::Color& color, platform::Range range);
    void removeCategoryColor();
    std::optional<platform::Color> categoryColor() const
    {
        return categoryColor_ ? std::optional<platform::Color>(*categoryColor_) : std::nullopt;
    }
    qint32 backgroundColorDrawnLength() const { return backgroundColorDrawnLength_; }
    void setBackgroundColorDrawnLength(qint32 length) { backgroundColorDrawnLength_ = length; }

    bool becomeFirstResponder() override;
    void normalizeStringBeginning() override;
    void normalizeStringEnd() override;
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    QString accessibilityLabel() const override;

private:
    qint32 backgroundColorDrawnLength_ = 0;
    // Only rows of a category have one: kept apart, as a colour is large.
    std::unique_ptr<const platform::Color> categoryColor_;
    bool inFrameChange_ = false;
};
