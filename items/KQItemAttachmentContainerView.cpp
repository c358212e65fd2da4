/*
 * Stacks views vertically and sizes itself to them through layout constraints, without computing
 * any frames. The order of attachments_ decides the order on screen: adding, removing and moving
 * edit that vector and then call relayoutAttachments(), which turns it into one chain of vertical
 * constraints. A filled stack gets its height from that chain, an empty one from a zero-height
 * constraint, and the two take turns.
 */
#include "items/KQItemAttachmentContainerView.h"

#include <algorithm>

using namespace platform;

namespace {

// Attachments are told apart by class; the label and note classes live with
// the categories and the text views.
bool isCategoryLabel(const View& view)
{
    return view.className() == QStringLiteral("KQCategoryLabelView");
}

bool isNoteView(const View& view)
{
    return view.className() == QStringLiteral("KQNotesTextView");
}

}  // namespace

KQItemAttachmentContainerView::KQItemAttachmentContainerView(Rect frame) : View(frame) {}

const LayoutConstraintPtr& KQItemAttachmentContainerView::heightConstraint()
{
    // Made on first use: the constraint names the container itself, which no
    // one holds yet while it is being constructed.
    if (!heightConstraint_)
        heightConstraint_ = LayoutConstraint::constraintWithItem(sharedAs<View>(), LayoutAttribute::Height,
                                                                 LayoutRelation::Equal, nullptr,
                                                                 LayoutAttribute::NotAnAttribute, 0, 0);
    return heightConstraint_;
}

void KQItemAttachmentContainerView::awakeFromNib()
{
    setTranslatesAutoresizingMaskIntoConstraints(false);
    heightConstraint()->setActive(true);
}

void KQItemAttachmentContainerView::addAttachment(const ViewPtr& view)
{
    // A view shown twice would be stacked against itself.
    if (!view || indexOfAttachment(view) != NotFound)
        return;
    const bool startsWithLabel = !attachments_.empty() && isCategoryLabel(*attachments_.front());
    const bool fullWidth = isCategoryLabel(*view) || isNoteView(*view);
    if (isCategoryLabel(*view))
        attachments_.insert(attachments_.begin(), view);
    else if (isNoteView(*view))
        attachments_.insert(attachments_.begin() + (startsWithLabel ? 1 : 0), view);
    else
        attachments_.push_back(view);

    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The view has to be in the tree before constraints that tie it to the container are
    // activated.
    addSubview(view);
    relayoutAttachments();

    // Labels and notes are pinned to both sides and stretch with the container. Other views are
    // pinned on the leading side only, with a trailing gap of 0 or more, so they may stay narrower
    // but not spill over.
    LayoutConstraint::activateConstraints(LayoutConstraint::constraintsWithVisualFormat(
        fullWidth ? QStringLiteral("H:|-0-[newAttachment]-0-|") : QStringLiteral("H:|-0-[newAttachment]->=0-|"), 0,
        {}, {{QStringLiteral("newAttachment"), view}}));
}

void KQItemAttachmentContainerView::removeAttachment(const ViewPtr& view)
{
    if (view && view->superview().get() == this) {
        view->removeFromSuperview();
        if (subviews().empty())
            heightConstraint()->setActive(true);
    }
    auto it = std::find(attachments_.begin(), attachments_.end(), view);
    if (it != attachments_.end())
        attachments_.erase(it);
    relayoutAttachments();
}

void KQItemAttachmentContainerView::moveAttachment(const ViewPtr& view, bool down)
{
    const unsigned long i = indexOfAttachment(view);
    if (i == NotFound)
        return;
    // Signed arithmetic turns index 0 moved up into -1, which the range test refuses. With three
    // views, moving index 0 down gives j = 1: erasing leaves two, and inserting at 1 puts the view
    // between them.
    const long j = down ? long(i) + 1 : long(i) - 1;
    if (j < 0 || j >= long(attachments_.size()))
        return;
    attachments_.erase(attachments_.begin() + long(i));
    attachments_.insert(attachments_.begin() + j, view);
    relayoutAttachments();
}

unsigned long KQItemAttachmentContainerView::indexOfAttachment(const ViewPtr& view) const
{
    auto it = std::find(attachments_.begin(), attachments_.end(), view);
    return it == attachments_.end() ? NotFound : static_cast<unsigned long>(it - attachments_.begin());
}

void KQItemAttachmentContainerView::relayoutAttachments()
{
    LayoutConstraint::deactivateConstraints(constraintsY_);
    if (attachments_.empty()) {
        heightConstraint()->setActive(true);
        return;
    }
    // Zero height must be off before the chain goes on: even one attachment of height 0 needs 5
    // points, so both could not hold together.
    heightConstraint()->setActive(false);

    // 0 points above the first attachment, 5 between and below the last.
    QString format = QStringLiteral("V:|-0");
    ViewsDictionary views;
    for (size_t k = 0; k < attachments_.size(); ++k) {
        const QString name = QString::asprintf("attachment%i", int(k));
        views[name] = attachments_[k];
        format += QStringLiteral("-[%1]-%2").arg(name).arg(5);
    }
    format += QStringLiteral("-|");
    // Two views give V:|-0-[attachment0]-5-[attachment1]-5-|. The result is kept because the next
    // call has to deactivate exactly these constraints.
    constraintsY_ = LayoutConstraint::constraintsWithVisualFormat(format, 0, {}, views);
    LayoutConstraint::activateConstraints(constraintsY_);
}
