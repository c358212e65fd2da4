/*
 * Shows one group alone by running a KQFilterItemsOperation on the editor, and ends that by
 * running the same operation with its filter disabled. Either way the filter runs first, and then
 * the item's button image, the editor's hoisted item and the dimming of the title are brought in
 * line with it. Hoisting can also unfold the folded groups inside, after recording the folding of
 * the outline. Two static queries, which change nothing, tell whether an item may be hoisted and
 * whether the editor's hoisting state still fits its rows.
 */
#include "editor/operations/KQHoistItemEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQOutlineDocumentView.h"
#include "editor/operations/KQFilterItemsOperation.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQRestoreOutlineStateOperation.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/controls/Button.h"

namespace {

// Without an item, a button or an image of that name, the button keeps what it shows.
void setHoistButtonImage(const KQHoistItemEditorOperation::ItemPtr& item, const char* name)
{
    const auto button = item ? item->hoistButton() : nullptr;
    if (!button)
        return;
    if (const auto image = platform::Image::named(QString::fromLatin1(name)))
        button->setImage(*image);
}

}  // namespace

KQHoistItemEditorOperation::KQHoistItemEditorOperation()
{
    setRemovesMutlipleSelection(true);
}

QString KQHoistItemEditorOperation::actionName() const
{
    return platform::localized("Hoist Item");
}

bool KQHoistItemEditorOperation::executeOn(KQEditorViewController& editor)
{
    if (unhoist_)
        unhoistEditor(editor);
    else
        hoistItemInEditor(editor);
    return true;
}

KQEditorOperation::Ptr KQHoistItemEditorOperation::inverseOperation()
{
    // The inverse takes over only the item, the undoable flag and the opposite direction, so it
    // neither unfolds groups nor folds them again; the earlier folding is kept in
    // restoreFoldingOp_.
    auto inverse = std::make_shared<KQHoistItemEditorOperation>();
    inverse->setUndoable(undoable());
    inverse->setItem(item());
    inverse->setUnhoist(!unhoist_);
    return inverse;
}

void KQHoistItemEditorOperation::hoistItemInEditor(KQEditorViewController& editor)
{
    auto filter = std::make_shared<KQFilterItemsOperation>();
    filter->setFilterType(KQFilterItemsOperation::ItemGroup);
    filter->setItemGroup(item());
    editor.performEditorOperation(filter);

    // The old button is reset before the new one is set, so an item that is both ends up with
    // "unhoist".
    if (previousHoistedItem_)
        setHoistButtonImage(previousHoistedItem_, "hoist");
    setHoistButtonImage(item(), "unhoist");
    editor.setHoistedItem(item());
    editor.dimOutlineTitle(true);

    if (!unfoldHoistedGroup_ || !item())
        return;
    restoreFoldingOp_ = std::make_shared<KQRestoreOutlineStateOperation>();
    restoreFoldingOp_->setUndoable(true);
    restoreFoldingOp_->setRestoreMode(KQRestoreOutlineStateOperation::Folding);
    // The snapshot must come before the loop below, which changes the fold flags.
    restoreFoldingOp_->fetchFoldingFromEditor(editor);
    const auto fetcher = editor.itemsFetcher();
    const auto subitems = fetcher ? fetcher->subitemsOfItem(item()) : KQItemsFetcher::Items();
    if (subitems.empty())
        return;
    const int first = item()->index();
    const int last = subitems.back()->index();
    // Ascending order matters: a fold operation refuses a hidden item, and unfolding an outer
    // group displays its folded subgroups before their turn comes. With the group at 4 and the
    // last subitem at 8, positions 4 to 7 are visited.
    for (int position = first; position < last; ++position) {
        const auto candidate = std::dynamic_pointer_cast<KQItemViewController>(editor.itemAtIndex(position));
        if (!candidate || !candidate->subitemsAreHidden())
            continue;
        auto unfold = std::make_shared<KQFoldItemEditorOperation>();
        unfold->setUndoable(true);
        unfold->setUnfold(true);
        unfold->setItem(candidate);
        editor.performEditorOperation(unfold);
    }
}

void KQHoistItemEditorOperation::unhoistEditor(KQEditorViewController& editor)
{
    auto filter = std::make_shared<KQFilterItemsOperation>();
    filter->setDisableFilter(true);
    editor.performEditorOperation(filter);
    // The button is reached through this operation's own item, not the editor's hoisted one, so
    // the caller has to set it for unhoisting too.
    setHoistButtonImage(item(), "hoist");
    editor.setHoistedItem(nullptr);
    editor.dimOutlineTitle(false);
}

bool KQHoistItemEditorOperation::hoistingItemAllowed_inEditor(const ItemPtr& item, const KQEditorViewController& editor)
{
    const auto fetcher = editor.itemsFetcher();
    if (!item || !fetcher)
        return false;
    const qint32 position = qint32(fetcher->positionOfItem(item));
    if (position < 0 || !editor.checkSubitemsOfIndex(position) || editor.hoistedItem() == item)
        return false;
    // A first item whose group runs to the end is the whole outline, so hoisting it would filter
    // nothing away: with 6 items, an index after the group of 6 is refused and 4 is allowed.
    if (position == 0)
        return fetcher->getIndexAfterSubitemsOf(item) < editor.getItemCount();
    return true;
}

bool KQHoistItemEditorOperation::checkHoistingValidInEditor(const KQEditorViewController& editor)
{
    const auto hoisted = std::dynamic_pointer_cast<KQItemViewController>(editor.hoistedItem());
    if (!hoisted)
        return true;
    if (quint64(hoisted->index()) != editor.hoistedItemOriginalIndex() || editor.outlineList().empty())
        return false;
    const auto docView = editor.outlineDocView();
    bool metHoistedLevel = false;
    for (const auto& item : editor.outlineList()) {
        const auto view = item->itemView();
        // Only rows whose view sits in the document view count as displayed.
        if (!view || !docView || view->superview() != docView)
            continue;
        // Tested before the flag is set, so the hoisted row itself passes. With a hoisted layer of
        // 2, displayed layers 2, 3, 3 are valid, while 2, 3, 2 fails at the third row, which lies
        // outside the group.
        if (metHoistedLevel && quint64(item->layer()) <= editor.hoistedItemOriginalLayer())
            return false;
        if (item->layer() == hoisted->layer())
            metHoistedLevel = true;
    }
    return metHoistedLevel;
}
