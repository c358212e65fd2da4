/*
 * Puts the editor's title field into the strip at the top of the content, or takes it out, as
 * removeTitle_ decides. The field is made on first use and stored in the editor, so later runs
 * move the same object in and out. While it is in, its top and bottom constraints set the strip's
 * height; while it is out, the strip's own height constraint does. Each move also tells the table
 * that row 0 changed height.
 */
#include "editor/operations/KQAddTitleOperation.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQTitleTextField.h"
#include "foundation/ui/NSView_BackgroundColor.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/Font.h"
#include "platform/ui/tables/TableView.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/Window.h"

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

bool KQAddTitleOperation::executeOn(KQEditorViewController& editor)
{
    if (removeTitle_)
        removeTitletextfieldInEditor(editor);
    else
        addTitleTextfieldInEditor(editor);
    return true;
}

KQEditorOperation::Ptr KQAddTitleOperation::inverseOperation()
{
    // Only the flag is flipped and nothing is read from the editor, so the inverse is the same
    // whether it is built before or after execution.
    auto inverse = std::make_shared<KQAddTitleOperation>();
    inverse->setUndoable(undoable());
    inverse->setRemoveTitle(!removeTitle_);
    return inverse;
}

QString KQAddTitleOperation::actionName() const
{
    return platform::localized(removeTitle_ ? QStringLiteral("Remove Title") : QStringLiteral("Add Title"));
}

void KQAddTitleOperation::addTitleTextfieldInEditor(KQEditorViewController& editor)
{
    editor.removeMultipleSelection();
    if (auto active = editor.effectiveActiveItem())
        active->endItemEditing(0);

    auto field = editor.titleTextField();
    if (!field) {
        field = std::make_shared<KQTitleTextField>();
        editor.setTitleTextField(field);
        field->setTranslatesAutoresizingMaskIntoConstraints(false);
        field->setEditor(editor.sharedAs<KQEditorViewController>());
        field->setAllowsUndo(true);
        field->setRichText(true);
        field->setDrawsBackground(false);
        field->setFocusRingType(1);
        field->setFont(platform::Font::fontWithName(QStringLiteral("Helvetica Neue Bold"), 18));
        field->setTextColor(editor.currentTheme() == KQThemeKindDark ? platform::Color::whiteColor()
                                                                     : platform::Color::blackColor());
    }
    auto strip = editor.contentContainerTop();
    // A field already in the strip is not pinned again, which would add a second set of
    // constraints; the call then only scrolls and focuses.
    if (strip && field->superview() != strip) {
        strip->addSubview(field);
        // The fixed height has to go before the edges are pinned, or both would claim the strip's
        // height.
        if (auto height = editor.contentContainerTopHeightConstraint())
            height->setActive(false);
        // Constants are offsets from the strip's same edge, so right and bottom are negative to
        // lie inside it. In a strip 600 wide the field runs from 36 to 585, and the strip becomes
        // 32 higher than the field.
        const struct {
            LayoutAttribute attribute;
            double constant;
        } edges[] = {{LayoutAttribute::Right, -15},
                     {LayoutAttribute::Left, 36},
                     {LayoutAttribute::Top, 20},
                     {LayoutAttribute::Bottom, -12}};
        for (const auto& edge : edges)
            LayoutConstraint::constraintWithItem(field, edge.attribute, LayoutRelation::Equal, strip, edge.attribute,
                                                 1.0, edge.constant)
                ->setActive(true);
        if (auto table = editor.editorTableView())
            table->noteHeightOfRowsWithIndexesChanged(platform::IndexSet::indexSetWithIndex(0));
    }
    editor.makeTitleVisibleByScrolling();
    if (auto window = editor.docWindow())
        window->makeFirstResponder(field);
    // Puts the insertion point behind the existing text: a title of length 5 gets the range {5,
    // 0}.
    const qint64 length = field->textStorage()->length();
    if (length > 0)
        field->setSelectedRange(platform::Range{length, 0});
}

void KQAddTitleOperation::removeTitletextfieldInEditor(KQEditorViewController& editor)
{
    auto field = editor.titleTextField();
    // A field never made or already out leaves strip, focus and active item alone.
    if (!field || !field->superview())
        return;
    // Focus is given up while the field is still in the window, so that no removed view stays
    // first responder.
    if (auto window = editor.docWindow())
        if (window->firstResponder() == field)
            window->makeFirstResponder(nullptr);
    field->removeFromSuperview();
    // The field's edges no longer hold the strip open, so the constraint switched off on adding
    // takes over again.
    if (auto height = editor.contentContainerTopHeightConstraint())
        height->setActive(true);
    if (auto table = editor.editorTableView())
        table->noteHeightOfRowsWithIndexesChanged(platform::IndexSet::indexSetWithIndex(0));
    editor.setActiveItemByIndex(0);
}
