#include "editor/KQThemePreviewOutlineItem.h"

#include "foundation/ui/KQThemePreviewView.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/core/text/AttributedString.h"

KQThemePreviewOutlineItem::KQThemePreviewOutlineItem() : item_(KQItemViewController::make())
{
    // Loads the row from the item's interface file.
    item_->view();
}

void KQThemePreviewOutlineItem::install()
{
    KQThemePreviewView::setPreviewItemFactory([] { return std::make_shared<KQThemePreviewOutlineItem>(); });
}

void KQThemePreviewOutlineItem::setNote(const QString& note)
{
    // The attributed form adds the note without making it the first
    // responder, which the plain form does for a user adding one.
    item_->setNoteAttributed(platform::AttributedString(note));
}

void KQThemePreviewOutlineItem::makeReadOnly()
{
    for (const std::shared_ptr<platform::TextView>& text :
         {std::shared_ptr<platform::TextView>(item_->textView()),
          std::shared_ptr<platform::TextView>(item_->notesTextView())}) {
        if (!text)
            continue;
        text->setEditable(false);
        text->setSelectable(false);
    }
}
