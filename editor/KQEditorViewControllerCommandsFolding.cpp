/*
 * Turns the fold commands into operations and runs the small bar in which the user types a level.
 * Toggling one group builds a KQFoldItemEditorOperation, while folding to a level and unfolding
 * the whole outline both use KQFoldToLevelEditorOperation; each is marked undoable and goes
 * through performEditorOperation. The bar is built once, on first use, and then shown or hidden.
 * Its controls reach the editor through a small target object that the editor has to keep alive.
 */
#include "editor/KQEditorViewController.h"

#include "editor/KQAccessoryBarsService.h"
#include "editor/KQItemsFetcher.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "editor/operations/KQFoldToLevelEditorOperation.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/base/Strings.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/views/ActionTable.h"
#include "platform/ui/views/Window.h"

// Folding one group, folding everything down to a level, unfolding
// everything, and the fold-to-level bar whose field takes the level counted
// from 1, as the user sees the levels.

namespace {

using platform::Rect;

// The control frames below are centred by hand for this height: 26-high buttons at 5 leave 5 on
// the other side, the 22-high field at 7 leaves 7, and the 18-high label at 9 leaves 9. Another
// height needs new frames.
constexpr double kFoldBarHeight = 36;

// The target of the bar's field and buttons: hands their actions to the
// editor, which it keeps weakly, as a control keeps its target.
class FoldToLayerBarTarget : public platform::Responder {
public:
    explicit FoldToLayerBarTarget(const std::shared_ptr<KQEditorViewController>& editor) : editor_(editor) {}
    QString className() const override { return QStringLiteral("KQFoldToLayerBarTarget"); }

    void pushFold(const platform::ObjectPtr& sender)
    {
        if (auto editor = editor_.lock())
            editor->pushFold_FoldDownToLayer(sender);
    }
    void pushDone(const platform::ObjectPtr& sender)
    {
        if (auto editor = editor_.lock())
            editor->pushDone_FoldDownToLayer(sender);
    }
    const platform::ActionTable& actionTable() const override
    {
        // Built once and shared by all targets. The strings must match the action names given to
        // the field and the buttons, since that is how an action finds its method.
        static const platform::ActionTable table = platform::ActionTable::of<FoldToLayerBarTarget>(
            &platform::Responder::actionTable(), {{"pushFold_FoldDownToLayer:", &FoldToLayerBarTarget::pushFold},
                                                  {"pushDone_FoldDownToLayer:", &FoldToLayerBarTarget::pushDone}});
        return table;
    }

private:
    // The editor holds this target as a member, so an owning pointer back would form a cycle and
    // neither would be freed.
    std::weak_ptr<KQEditorViewController> editor_;
};

}  // namespace

// ---- One group

void KQEditorViewController::toggleSubitemsOfIndex(int index)
{
    toggleSubitemsOfIndex_registerUndo(index, false);
}

// Always undoable, whatever the flag says: a fold the user made is undone
// like any other change.
void KQEditorViewController::toggleSubitemsOfIndex_registerUndo(int index, bool)
{
    const ItemPtr item = itemAtIndex(index);
    if (!item)
        return;
    // Done only after the index has proved good, so that a bad index leaves the selection alone.
    removeMultipleSelection();
    auto fold = std::make_shared<KQFoldItemEditorOperation>();
    fold->setUndoable(true);
    fold->setItem(item);
    // The present state picks the direction: hidden subitems are unfolded, shown ones are folded.
    fold->setUnfold(item->subitemsAreHidden());
    performEditorOperation(fold);
    item->updateTouchbarContent();
}

// Opens each folded ancestor of the item with the toggle. The toggle flips whatever state it
// finds, so ancestors that are already open must be skipped, or they would be folded.
void KQEditorViewController::unfoldStructureWithSubitem(const ItemPtr& item)
{
    if (!itemsFetcher_ || !item)
        return;
    // Outermost first: an inner group cannot be unfolded while it is hidden.
    for (const ItemPtr& super : itemsFetcher_->getSuperItemsOfSubitem(item))
        if (super->subitemsAreHidden())
            toggleSubitemsOfIndex_registerUndo(super->getItemIndex(), true);
}

// ---- The whole outline

void KQEditorViewController::foldDownToLayer(int layer)
{
    auto fold = std::make_shared<KQFoldToLevelEditorOperation>();
    fold->setUndoable(true);
    // Clamped before the cast: -1 as a quint64 would become 18446744073709551615 instead of the
    // outermost level.
    fold->setLevel(quint64(std::max(layer, 0)));
    performEditorOperation(fold);
}

void KQEditorViewController::foldEverything()
{
    foldDownToLayer(0);
}

// The item's own layer is passed on as it is, without the subtraction that the number typed in the
// bar needs.
void KQEditorViewController::pushFoldDownToLayerOfActive()
{
    if (activeItem_)
        foldDownToLayer(activeItem_->layer());
}

void KQEditorViewController::unfoldEverything()
{
    auto unfold = std::make_shared<KQFoldToLevelEditorOperation>();
    unfold->setUndoable(true);
    unfold->setUnfoldEverything(true);
    performEditorOperation(unfold);
}

// ---- The fold-to-level bar

void KQEditorViewController::prepareFoldToLayerBar()
{
    // Without the accessory service nothing is built and the view stays null, so a later call
    // tries again.
    if (foldToLayerView_ || !accessoryViewsController_)
        return;
    const auto area = accessoryAreaView();
    const double width = area ? area->frame().size.width : 0;
    // Kept until another bar appears at the top.
    foldToLayerView_ = accessoryViewsController_->makeAccessoryView(Rect(0, 0, width, kFoldBarHeight),
                                                    KQAccessoryBarsService::UntilOtherAccessoryViewAppears);
    if (!foldToLayerView_)
        return;
    // Held by the editor because the controls keep their target only weakly; a local object would
    // be gone when this method returns, and the buttons would reach nothing.
    foldToLayerTarget_ = std::make_shared<FoldToLayerBarTarget>(self());

    auto label = platform::TextField::labelWithString(platform::localized("Fold to level:"));
    label->setFrame(Rect(12, 9, 100, 18));
    foldToLayerView_->addSubview(label);

    foldToLayerField_ = platform::TextField::textFieldWithString(QStringLiteral("1"));
    foldToLayerField_->setFrame(Rect(116, 7, 48, 22));
    foldToLayerField_->setTarget(foldToLayerTarget_);
    foldToLayerField_->setAction(QStringLiteral("pushFold_FoldDownToLayer:"));
    foldToLayerView_->addSubview(foldToLayerField_);

    auto fold = platform::Button::buttonWithTitle_target_action(platform::localized("Fold"), foldToLayerTarget_,
                                                                QStringLiteral("pushFold_FoldDownToLayer:"));
    fold->setFrame(Rect(172, 5, 70, 26));
    foldToLayerView_->addSubview(fold);

    auto done = platform::Button::buttonWithTitle_target_action(platform::localized("Done"), foldToLayerTarget_,
                                                                QStringLiteral("pushDone_FoldDownToLayer:"));
    // Keeps 12 points to the right edge: a width of 600 puts the button at 518, ending at 588. In
    // a narrow area, or with width 0, it stops at 250, which is 8 past the end of the Fold button
    // at 242.
    done->setFrame(Rect(std::max(250.0, width - 82), 5, 70, 26));
    done->setAutoresizingMask(platform::AutoresizingMask::MinXMargin);
    foldToLayerView_->addSubview(done);
}

void KQEditorViewController::pushFoldDownToLayer()
{
    prepareFoldToLayerBar();
    if (!accessoryViewsController_ || !foldToLayerView_)
        return;
    // The command is a toggle: called while the bar is showing, it takes the bar away and folds
    // nothing.
    if (accessoryViewsController_->accessoryViewVisible(foldToLayerView_)) {
        accessoryViewsController_->removeAccessoryViewTop(foldToLayerView_, true);
        return;
    }
    accessoryViewsController_->addAccessoryViewTop(foldToLayerView_);
    if (auto window = docWindow())
        window->makeFirstResponder(foldToLayerField_);
}

void KQEditorViewController::pushFold_FoldDownToLayer(const platform::ObjectPtr&)
{
    if (!foldToLayerField_)
        return;
    // Levels are shown counted from 1; anything below is put right, not folded.
    const int level = platform::strings::intValue(foldToLayerField_->stringValue());
    // An entry such as 0 or -3 resets the field to 1 and leaves the bar up, so that the user can
    // press Fold again.
    if (level < 1) {
        foldToLayerField_->setStringValue(QString::asprintf("%i", 1));
        return;
    }
    // Typing 3 folds down to layer 2, and typing 1 gives layer 0, the same as foldEverything.
    foldDownToLayer(level - 1);
    if (accessoryViewsController_ && foldToLayerView_)
        accessoryViewsController_->removeAccessoryViewTop(foldToLayerView_, true);
}

void KQEditorViewController::pushDone_FoldDownToLayer(const platform::ObjectPtr&)
{
    if (accessoryViewsController_ && foldToLayerView_)
        accessoryViewsController_->removeAccessoryViewTop(foldToLayerView_, true);
}
