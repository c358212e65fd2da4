#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/KQTitleTextField.h"
#include "editor/operations/KQFilterItemsOperation.h"
#include "editor/operations/KQHoistItemEditorOperation.h"
#include "editor/operations/KQRestoreOutlineStateOperation.h"
#include "foundation/KQAppPrefsController.h"
#include "foundation/KQCapabilityManager.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/runtime/Timer.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/AnimationContext.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/views/ViewAnimator.h"
#include "platform/ui/views/Window.h"

#include <QSet>
#include <utility>

// Hoisting shows one item group alone. The change of state is made at once,
// inside the command: an undo, an unhoist or another hoist that follows a
// moment later always finds the outline fully hoisted. The animations
// afterwards only show the rows getting there.

namespace {

constexpr double HoistMoveDuration = 0.25;
constexpr double UnhoistFadeInDuration = 0.4;
constexpr double UnhoistRescrollDelay = 0.5;

std::shared_ptr<platform::View> rowOf(const KQEditorViewController::ItemPtr& item)
{
    const auto view = item ? item->itemView() : nullptr;
    const auto row = view ? view->superview() : nullptr;
    // A row the table has let go of is no row any more.
    return row && row->superview() ? row : nullptr;
}

}  // namespace

void KQEditorViewController::toggleHoist(const KQItemEditor::ItemPtr& item)
{
    if (hoistedItem_ && hoistedItem_ == item)
        unhoist();
    else
        hoistItemOrSuperitem(item);
}

void KQEditorViewController::hoistItemOrSuperitem(const KQItemEditor::ItemPtr& item)
{
    if (!item || !itemsFetcher_)
        return;
    if (itemsFetcher_->checkSubitemsOfItem(item))
        hoistItemIfAllowed(item);
    else if (const auto super = itemsFetcher_->getSuperItemOfSubitem(item))
        hoistItemIfAllowed(super);
}

void KQEditorViewController::hoistItemIfValid(const KQItemEditor::ItemPtr& item)
{
    hoistItemIfAllowed(item);
}

bool KQEditorViewController::hoistItemIfAllowed(const ItemPtr& item)
{
    if (!KQHoistItemEditorOperation::hoistingItemAllowed_inEditor(item, *this))
        return false;
    hoistItem(item);
    return true;
}

bool KQEditorViewController::hoistingItemAllowed(const KQItemEditor::ItemPtr& item) const
{
    return KQHoistItemEditorOperation::hoistingItemAllowed_inEditor(item, *this);
}

void KQEditorViewController::hoistItem(const ItemPtr& item)
{
    if (!KQCapabilityManager::hoistingPossible() || !item || item == hoistedItem_)
        return;
    // An undo or redo may name an item deleted meanwhile: nothing to show.
    if (!itemsFetcher_ || itemsFetcher_->positionOfItem(item) < 0)
        return;
    if (categoriesFilterActive())
        disableCategoryFilter();
    const auto window = docWindow();
    const auto undo = window ? window->undoManager() : nullptr;
    if (undo) {
        undo->registerUndo(self(), [](KQEditorViewController& editor) { editor.unhoist(); });
        undo->setActionName(platform::localized("Hoist Items"));
    }
    addTopBar(filterHeaderView(), true);
    if (const auto title = categoryFilterTitle())
        title->setStringValue(QString());
    const ItemPtr previous = std::exchange(hoistedItem_, item);

    // Where the group's rows are now, for the move into place afterwards.
    std::vector<std::pair<ItemPtr, double>> groupRows;
    const auto subitems = itemsFetcher_->subitemsOfItem(item);
    groupRows.reserve(subitems.size() + 1);
    if (const auto row = rowOf(item))
        groupRows.emplace_back(item, row->frame().origin.y);
    for (const ItemPtr& member : subitems)
        if (const auto row = rowOf(member))
            groupRows.emplace_back(member, row->frame().origin.y);

    // The group filter keeps the state inside the group; a group that the
    // previous hoist hid would stay hidden, so that filtering goes first.
    if (previous && item->itemIsHidden()) {
        auto showAll = std::make_shared<KQFilterItemsOperation>();
        showAll->setDisableFilter(true);
        performEditorOperation(showAll);
    }
    auto hoist = std::make_shared<KQHoistItemEditorOperation>();
    hoist->setItem(item);
    hoist->setPreviousHoistedItem(previous);
    hoist->setUndoable(false);
    if (!appPrefsController_)
        appPrefsController_ = std::make_shared<KQAppPrefsController>();
    hoist->setUnfoldHoistedGroup(appPrefsController_->getPrefBoolForKey(QStringLiteral("unfoldItemgroupOnHoist")));
    performEditorOperation(hoist);
    // Even when the operation could not run, the editor must not keep a
    // snapshot of an earlier hoist for the next unhoist.
    hostedItemsFoldingStateRestoreOp_ = hoist->restoreFoldingOp();
    if (editorTableView_)
        editorTableView_->scrollRowToVisible(0);
    if (const auto button = item->hoistButton()) {
        button->setHidden(false);
        button->setAlphaValue(1);
    }
    // Unfolding inside the group joins this step; the step keeps its name.
    if (undo)
        undo->setActionName(platform::localized("Hoist Items"));
    animateGroupRowsIntoPlace(groupRows);
}

void KQEditorViewController::animateGroupRowsIntoPlace(const std::vector<std::pair<ItemPtr, double>>& group)
{
    if (!editorTableView_ || group.empty())
        return;
    editorTableView_->layoutSubtreeIfNeeded();
    const platform::Rect visible = editorTableView_->visibleRect();
    platform::AnimationContext::runAnimationGroup(
        [&](platform::AnimationContext& context) {
            context.setDuration(HoistMoveDuration);
            context.setTimingFunction(platform::MediaTimingFunction(platform::MediaTimingFunction::Name::EaseOut));
            context.setAllowsImplicitAnimation(true);
            for (const auto& [member, fromY] : group) {
                const auto row = rowOf(member);
                if (!row)
                    continue;
                const platform::Point target = row->frame().origin;
                if (target.y == fromY || !row->frame().intersects(visible))
                    continue;
                row->setFrameOrigin(platform::Point(target.x, fromY));
                row->animator().setFrameOrigin(target);
            }
        },
        [weak = std::weak_ptr<KQEditorViewController>(self())] {
            if (const auto editor = weak.lock(); editor && editor->editorTableView_)
                editor->editorTableView_->layoutSubtreeIfNeeded();
        });
}

void KQEditorViewController::unhoist()
{
    if (!hoistedItem_)
        return;
    const ItemPtr item = hoistedItem_;
    const auto window = docWindow();
    const auto undo = window ? window->undoManager() : nullptr;
    if (undo) {
        undo->registerUndo(self(), item, [](KQEditorViewController& editor, ItemPtr& hoisted) {
            editor.hoistItem(hoisted);
        });
        undo->setActionName(platform::localized("Unhoist Items"));
    }
    removeTopBar(filterHeaderView());
    std::vector<ItemPtr> group{item};
    if (itemsFetcher_)
        for (const ItemPtr& member : itemsFetcher_->subitemsOfItem(item))
            group.push_back(member);

    auto unhoistOp = std::make_shared<KQHoistItemEditorOperation>();
    unhoistOp->setItem(item);
    unhoistOp->setUnhoist(true);
    unhoistOp->setUndoable(false);
    performEditorOperation(unhoistOp);
    // A snapshot is put back once: a later unhoist must never restore the
    // folding of an earlier hoist.
    if (const auto restore = std::exchange(hostedItemsFoldingStateRestoreOp_, nullptr))
        performEditorOperation(restore);
    if (undo)
        undo->setActionName(platform::localized("Unhoist Items"));
    makeVisibleByScrollingWithoutSettingActive(item);
    platform::Timer::scheduledTimer(
        UnhoistRescrollDelay, false,
        [weak = std::weak_ptr<KQEditorViewController>(self()), item](platform::Timer& timer) {
            if (const auto editor = weak.lock())
                editor->makeVisibleByScrollingWithoutSettingActive(item);
            timer.invalidate();
        });
    fadeInRowsOutsideGroup(group);
}

void KQEditorViewController::fadeInRowsOutsideGroup(const std::vector<ItemPtr>& group)
{
    QSet<const Item*> inGroup;
    for (const ItemPtr& member : group)
        inGroup.insert(member.get());
    // Only rows on screen are worth animating: every animated change is
    // tracked until it ends, and the rows out of sight are many. Only the
    // rows the table has realised can be on screen, so those are the ones
    // walked, not every item's views.
    if (!editorTableView_)
        return;
    const platform::Rect visible = editorTableView_->visibleRect();
    const ItemList& display = displayRelevantOutlineItems();
    std::vector<std::shared_ptr<platform::View>> faded;
    editorTableView_->enumerateAvailableRowViewsUsingBlock([&](platform::TableRowView*, long r) {
        if (r < 1 || size_t(r) > display.size())
            return;
        const ItemPtr& item = display[size_t(r - 1)];
        if (inGroup.contains(item.get()))
            return;
        if (const auto row = rowOf(item); row && row->frame().intersects(visible)) {
            row->setAlphaValue(0);
            faded.push_back(row);
        }
    });
    if (faded.empty())
        return;
    platform::AnimationContext::runAnimationGroup([&](platform::AnimationContext& context) {
        context.setDuration(UnhoistFadeInDuration);
        for (const auto& row : faded)
            row->animator().setAlphaValue(1);
    });
}

void KQEditorViewController::dimOutlineTitle(bool dim)
{
    if (titleTextField_)
        titleTextField_->animator().setAlphaValue(dim ? 0.3 : 1.0);
}
