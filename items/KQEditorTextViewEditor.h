#pragma once

#include "platform/core/base/Value.h"

#include <QStringList>
#include <memory>

namespace platform {
class Responder;
}

class KQEditorTextViewItem;
class KQItemCategories;

// What the item and note text views ask of the outline editor, through
// their item: the commands of the structural keys, paste, copy and cut of
// whole items, content links, folding by level, and the document's
// categories for the Touch Bar.
class KQEditorTextViewEditor {
public:
    virtual ~KQEditorTextViewEditor() = default;

    virtual void removeNoteFromItem(const std::shared_ptr<KQEditorTextViewItem>& item) = 0;
    virtual void addCategoryToSelected(int categoryId) = 0;
    virtual void addCategoryToSelected_createNewIfNotExistingWithName(int categoryId, const QString& name) = 0;
    virtual void pasteAfterActive() = 0;
    virtual void pastePlainTextStrings(const QStringList& strings) = 0;
    virtual void copySelected() = 0;
    virtual void cutSelected() = 0;
    virtual void followContentLink(const platform::Value& link) = 0;
    virtual void foldDownToLayer(int layer) = 0;

    // The document's categories, for the Touch Bar's category buttons.
    virtual std::shared_ptr<KQItemCategories> categoriesController() const = 0;

    // Targets of the Touch Bar's note button ("addNoteToActiveItem") and
    // checkbox button ("toggleCheckbox:", the editor's document).
    virtual std::shared_ptr<platform::Responder> editorResponder() = 0;
    virtual std::shared_ptr<platform::Responder> documentResponder() = 0;
};
