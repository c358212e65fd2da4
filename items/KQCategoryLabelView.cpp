/*
 * Shows a category name in a label that is created and constrained on the first call with a name,
 * then reused for later names. Layout is left entirely to constraints, for the view as well as the
 * label.
 */
#include "items/KQCategoryLabelView.h"

#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/LayoutConstraint.h"

using platform::LayoutConstraint;

void KQCategoryLabelView::setCategoryName_withColor(const QString& name, const platform::Color& color)
{
    // The name goes first because it creates the label; a colour set earlier would be lost.
    setCategoryName(name);
    setColor(color);
}

void KQCategoryLabelView::setCategoryName(const QString& name)
{
    setTranslatesAutoresizingMaskIntoConstraints(false);
    if (!categoryLabel_) {
        categoryLabel_ = std::make_shared<platform::TextField>();
        categoryLabel_->setEditable(false);
        categoryLabel_->setBordered(false);
        categoryLabel_->setBezeled(false);
        categoryLabel_->setDrawsBackground(false);
        categoryLabel_->setLineBreakMode(platform::LineBreakMode::TruncatingTail);
        categoryLabel_->setFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 12));
        categoryLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(categoryLabel_);
        // The label is already a subview here, as constraints tying it to its superview require.
        const platform::ViewsDictionary views{{QStringLiteral("label"), categoryLabel_}};
        // The left gap may grow and the right gap is zero: in a 200-wide view, a label at its 160
        // limit starts at x 40.
        for (const char* format : {"H:|->=0-[label(<=160)]-0-|", "V:|-0-[label]-0-|"})
            LayoutConstraint::activateConstraints(
                LayoutConstraint::constraintsWithVisualFormat(QString::fromLatin1(format), 0, {}, views));
    }
    categoryLabel_->setStringValue(name);
}

void KQCategoryLabelView::setColor(const platform::Color& color)
{
    if (categoryLabel_)
        categoryLabel_->setTextColor(color);
}
