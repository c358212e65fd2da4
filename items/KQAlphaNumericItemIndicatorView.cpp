/*
 * Keeps a plain, non-editable text field as the indicator's only content here and sizes the
 * indicator to it. setUp has to run before setText, which does nothing while there is no label.
 */
#include "items/KQAlphaNumericItemIndicatorView.h"

#include "foundation/KQOutlineStyle.h"

std::shared_ptr<KQAlphaNumericItemIndicatorView> KQAlphaNumericItemIndicatorView::make(platform::Rect frame)
{
    return makeIndicator<KQAlphaNumericItemIndicatorView>(frame);
}

void KQAlphaNumericItemIndicatorView::setUp()
{
    KQItemIndicatorView::setUp();
    // A colour chosen before set-up is replaced by black here.
    textColor_ = platform::Color::blackColor();
    label_ = std::make_shared<platform::TextField>();
    label_->setBordered(false);
    label_->setBezeled(false);
    label_->setEditable(false);
    label_->setSelectable(false);
    label_->setDrawsBackground(false);
    label_->setTextColor(textColor_);
    label_->setFont(KQOutlineStyle().itemTextFont());
    label_->setLineBreakMode(platform::LineBreakMode::CharWrapping);
    addSubview(label_);
}

void KQAlphaNumericItemIndicatorView::setTextColor(const platform::Color& color)
{
    textColor_ = color;
    // The colour is remembered even when there is no label to show it.
    if (label_)
        label_->setTextColor(color);
}

void KQAlphaNumericItemIndicatorView::setText(const QString& text)
{
    if (!label_)
        return;
    label_->setStringValue(text);
    // Fitting must follow the new string, since the indicator then copies the fitted size.
    label_->sizeToFit();
    setFrameSize(label_->frame().size);
}
