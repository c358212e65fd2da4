#include "items/KQItemViewController.h"

#include "items/KQInlineImageView.h"
#include "items/KQItemAttachmentContainerView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/views/LayoutConstraint.h"

#include <algorithm>
#include <cmath>

// A long outline cannot afford to lay out every row to learn its height, so
// the height is worked out from the same numbers the row's constraints hold:
// the text view starts right of the indicator's place for the level and
// ends at the row's right margin, at least one line high; the attachments
// below it stack 5 points apart, as wide as the text.

namespace {

// The attachments keep this distance from each other and below the last.
constexpr double AttachmentSpacing = 5;

// The height a text view of this width takes: its text laid out there,
// rounded as its intrinsic size is. Its text container takes the width the
// view's frame will give it (the frame itself is the layout's to set), and
// keeps the lines laid out for then.
double textHeightAtWidth(KQEditorTextView& text, double width)
{
    const auto container = text.textContainer();
    const double lineWidth = std::max(0.0, width - 2 * text.textContainerInset().width);
    if (container->widthTracksTextView() && container->size().width != lineWidth)
        container->setSize(platform::Size{lineWidth, container->size().height});
    text.layoutManager()->ensureLayoutForTextContainer(container.get());
    return std::round(text.usedTextHeight());
}

// A view without a height of its own (the category label) is as high as
// the tallest of its parts.
double intrinsicHeight(const platform::View& view)
{
    const double own = view.intrinsicContentSize().height;
    if (own != platform::ViewNoIntrinsicMetric)
        return own;
    double tallest = 0;
    for (const platform::ViewPtr& part : view.subviews()) {
        const double h = part->intrinsicContentSize().height;
        if (h != platform::ViewNoIntrinsicMetric)
            tallest = std::max(tallest, h);
    }
    return tallest;
}

// An image keeps its aspect and its own size, shrunk to the width there is.
double imageHeightAtWidth(const KQInlineImageView& image, double width)
{
    const platform::Size natural = image.intrinsicContentSize();
    const platform::Size shape = image.image().size();
    if (!(natural.width > 0) || !(shape.width > 0))
        return std::max(0.0, natural.height);
    return std::min(natural.width, width) * shape.height / shape.width;
}

double attachmentHeightAtWidth(const platform::ViewPtr& attachment, double width)
{
    if (auto note = std::dynamic_pointer_cast<KQNotesTextView>(attachment))
        return textHeightAtWidth(*note, width);
    if (auto image = std::dynamic_pointer_cast<KQInlineImageView>(attachment))
        return imageHeightAtWidth(*image, width);
    return intrinsicHeight(*attachment);
}

}  // namespace

double KQItemViewController::rowHeightForWidth(double rowWidth) const
{
    // Keyed by the row's width alone: a new level or new measures of the
    // row drop what is kept, as every change of content does. Only a
    // height measured from a text view is kept.
    if (rowHeightRowWidth_ == rowWidth)
        return rowHeight_;
    if (!textView_)
        return platform::ViewNoIntrinsicMetric;
    // Measuring can itself tell that the text's layout changes (its
    // container takes the width): the height is kept only afterwards.
    const double height = measureRowHeightForWidth(rowWidth);
    rowHeight_ = height;
    rowHeightRowWidth_ = rowWidth;
    return height;
}

double KQItemViewController::textWidthForRowWidth(double rowWidth) const
{
    const auto leading = indicatorLeadingConstraint();
    const double textX = double(baseLayerIndent_TextView_) + (leading ? leading->constant() : double(indentation_));
    return std::max(0.0, rowWidth - textX - double(spaceRight_TextView_));
}

double KQItemViewController::measureRowHeightForWidth(double rowWidth) const
{
    if (!textView_)
        return platform::ViewNoIntrinsicMetric;
    const double textWidth = textWidthForRowWidth(rowWidth);
    const double textHeight = std::max(MinimumTextHeight, textHeightAtWidth(*textView_, textWidth));
    double height = double(spaceTop_TextView_) + textHeight + double(frameSpaceHeight_);
    const std::vector<platform::ViewPtr> attachments = attachmentsInOrder();
    if (attachments.empty())
        return height;
    double stack = 0;
    for (const platform::ViewPtr& attachment : attachments)
        stack += attachmentHeightAtWidth(attachment, textWidth) + AttachmentSpacing;
    return height + double(spaceItemTxtNotes_) - double(frameSpaceHeight_) + stack;
}

bool KQItemViewController::isLaidOutForRowWidth(double rowWidth) const
{
    return itemView_ && !itemView_->needsLayout() && itemView_->frame().width() == rowWidth;
}
