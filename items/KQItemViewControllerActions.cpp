/*
 * Turns clicks, hover and drags on a row into calls on the editor. Controls name their action as a
 * string, actionTable maps it to a handler, and the handler passes self() on to editor(); where
 * there is no editor the request is dropped. Hovering also relies on state kept by the editor: the
 * last hovered row, the active row and the hoisted row together decide which buttons stay visible.
 * Preparing for a drag works on the row's own views alone and ends in redrawItem.
 */
#include "items/KQItemViewController.h"

#include "items/KQInlineImageView.h"
#include "items/KQItemBackView.h"
#include "items/KQTriangleButton.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/tables/ScrollView.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

using platform::ActionTable;
using platform::ObjectPtr;

namespace {

constexpr double ActiveNoteButtonAlpha = 0.8;
constexpr double HoverNoteButtonAlpha = 0.23;
// Image views taller than this together make a dragged row show its
// attachments compact.
constexpr double CompactAttachmentsHeight = 200;

}  // namespace

// Built once, on the first call, and chained to the base class's table so inherited actions still
// resolve. The strings, colon included, must match what the buttons pass to setAction, as
// showShowItemButton does with "pushShowItem:".
const ActionTable& KQItemViewController::actionTable() const
{
    static const ActionTable table = ActionTable::of<KQItemViewController>(
        &platform::ViewController::actionTable(), {{"pushFoldItem:", &KQItemViewController::pushFoldItem},
                                                   {"pushLock:", &KQItemViewController::pushLock},
                                                   {"pushaddAndEditNote:", &KQItemViewController::pushaddAndEditNote},
                                                   {"pushCheckbox:", &KQItemViewController::pushCheckbox},
                                                   {"pushShowItem:", &KQItemViewController::pushShowItem}});
    return table;
}

// Buttons

void KQItemViewController::pushFoldItem(const ObjectPtr& /*sender*/)
{
    auto ed = editor();
    if (!ed || !hasSubitems())
        return;
    ed->toggleSubitemsOfIndex_registerUndo(index(), true);
    // The line on screen was drawn for the state before the toggle, so it is taken down first. The
    // flag is read after the toggle call, so the state the editor leaves there decides whether the
    // line is drawn again.
    ed->hideItemGroupLineLastDrawn();
    if (!subitemsAreHidden_)
        ed->showItemGroupLineForItem(self());
}

void KQItemViewController::pushLock(const ObjectPtr& /*sender*/)
{
    if (auto ed = editor())
        ed->toggleHoist(self());
}

void KQItemViewController::pushCheckbox(const ObjectPtr& /*sender*/)
{
    auto ed = editor();
    if (!ed)
        return;
    // The flag is not changed here; both directions go through the editor.
    if (isChecked_)
        ed->uncheckCheckboxOfItem(self());
    else
        ed->checkCheckboxOfItem(self());
}

void KQItemViewController::pushShowItem(const ObjectPtr& /*sender*/)
{
    if (auto ed = editor())
        ed->disableCategoryFilterAndHighlightItem(self());
}

void KQItemViewController::pushaddAndEditNote(const ObjectPtr& /*sender*/)
{
    auto ed = editor();
    if (!ed)
        return;
    // The row becomes active and the menu is prepared before the views are checked, so both happen
    // even if no menu can be opened.
    ed->setActiveItem(self());
    ed->prepareAddToItemMenu();
    auto scroll = ed->editorScrollView();
    auto window = ed->docWindow();
    auto button = btnaddAndEditNote_;
    if (!scroll || !window || !button)
        return;
    auto document = scroll->documentView();
    auto content = window->contentView();
    // The button's corner, carried up through the document view and the
    // scroll view into the window's content view.
    platform::Point p = button->frame().origin;
    auto buttonSuperview = button->superview();
    // A frame's origin is in the superview's coordinates, so the conversion starts from there and
    // not from the button. A missing document or content view leaves the point as it was for that
    // step.
    p = document ? document->convertPoint_fromView(p, buttonSuperview.get()) : p;
    p = scroll->convertPoint_fromView(p, document.get());
    p = content ? content->convertPoint_fromView(p, scroll.get()) : p;
    const float contentHeight = content ? float(content->frame().size.height) : 0.0f;
    // Shifts the point by the content height not taken up by the footer and the scroll view. With
    // a content height of 600, a footer of 30 and a scroll view of 500, y grows by 70.
    p.y += double(contentHeight - ed->footerHeight() - float(scroll->frame().size.height));
    // The made-up mouse press carries the button's position, so the menu opens there and not at
    // the pointer.
    const platform::Event event = platform::Event::mouseEventWithType(
        platform::EventType::LeftMouseDown, p, 0, 0, window->windowNumber(), nullptr, 0, 0, 0);
    platform::Menu::popUpContextMenu_withEvent_forView(ed->addToItemMenu(), event, document);
}

// Hover

void KQItemViewController::triangleButtonHoverBegan()
{
    if (auto ed = editor())
        ed->showItemGroupLineForItem(self());
}

void KQItemViewController::triangleButtonHoverEnded()
{
    if (auto ed = editor())
        ed->hideItemGroupLineLastDrawn();
}

void KQItemViewController::itemHoverBegan()
{
    auto ed = editor();
    if (!ed)
        return;
    auto me = self();
    const auto active = ed->effectiveActiveItem();
    const auto hoisted = ed->hoistedItem();
    // The pointer may have left the last hovered row without telling it.
    if (auto last = ed->lastHoverItem(); last && last != me && last != active) {
        if (auto note = last->btnaddAndEditNote_)
            note->setHidden(true);
        // A hoisted row keeps its button after the pointer leaves, because pushLock is what
        // toggles the hoist.
        if (last != hoisted)
            last->showHoistButton(false);
    }
    if (auto note = btnaddAndEditNote()) {
        // The active row's button keeps the alpha it already has; other rows get the faint one.
        if (me != active)
            note->setAlphaValue(HoverNoteButtonAlpha);
        note->setHidden(false);
    }
    // The hoisted row qualifies even when the editor would not allow hoisting it now.
    // showHoistButton can still refuse, for example under a category filter.
    showHoistButton(ed->hoistingItemAllowed(me) || hoisted == me);
    // Stored last, because the code above needs the previous row to clear its buttons.
    ed->setLastHoverItem(me);
}

void KQItemViewController::itemHoverEnded()
{
    auto ed = editor();
    if (!ed)
        return;
    auto me = self();
    if (ed->effectiveActiveItem() == me)
        return;
    if (btnaddAndEditNote_)
        btnaddAndEditNote_->setHidden(true);
    if (ed->hoistedItem() != me)
        if (auto hoist = hoistButton_.lock())
            hoist->setHidden(true);
}

void KQItemViewController::visuallyPrepareForDragging()
{
    for (const std::shared_ptr<platform::View>& view : {std::shared_ptr<platform::View>(disclosureTriangle_),
                                                        std::shared_ptr<platform::View>(subitemsLabel_.lock()),
                                                        std::shared_ptr<platform::View>(hoistButton_.lock())})
        if (view)
            view->setHidden(true);
    double height = 0;
    for (const auto& view : attachedImageViews())
        if (view)
            height += view->frame().size.height;
    // The comparison is strict: images of 120 and 80 total 200 and stay full size, while 120 and
    // 81 turn compact. The flag is set before redrawItem so that the redraw can use it.
    displayAttachmentsCompact_ = height > CompactAttachmentsHeight;
    redrawItem();
}

// Requests passed to the editor

void KQItemViewController::requestHoisting()
{
    if (auto ed = editor())
        ed->hoistItemIfValid(self());
}

void KQItemViewController::requestHoistingOfSelfOrSuperitem()
{
    if (auto ed = editor())
        ed->hoistItemOrSuperitem(self());
}

// This row is the anchor and the uuid names the item to move; afterNotBefore set to true asks for
// the place after this row.
void KQItemViewController::moveItemWithGlobalUuid_afterNotBeforeSelf(const QString& globalUuid, bool afterNotBefore)
{
    if (auto ed = editor())
        ed->moveItemWithGlobalUuid_toItem_afterNotBefore(globalUuid, self(), afterNotBefore);
}

void KQItemViewController::moveItemsWithGlobalUuids_afterNotBeforeSelf(const std::vector<QString>& globalUuids,
                                                                      bool afterNotBefore)
{
    if (auto ed = editor())
        ed->moveItemsWithGlobalUuids_toItem_afterNotBeforeSelf(globalUuids, self(), afterNotBefore);
}
