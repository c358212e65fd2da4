/*
 * Turns a user's edits into search notices and actions. Each edit goes through TextField first,
 * which stores the text and tells the text delegate; the search notices follow, then the action.
 */
#include "platform/ui/controls/SearchField.h"

namespace platform {

SearchField::SearchField(Rect frame) : TextField(frame)
{
    setBezelStyle(TextFieldBezelStyle::Rounded);
}

void SearchField::setSearchDelegate(const std::shared_ptr<SearchFieldDelegate>& delegate)
{
    searchDelegate_ = delegate;
    setDelegate(delegate);
}

void SearchField::userDidChangeText(const QString& text)
{
    // Read before the base call, which overwrites the value: "" to "a" starts a search, "a" to ""
    // ends it.
    const bool wasEmpty = stringValue().isEmpty();
    TextField::userDidChangeText(text);
    if (auto d = searchDelegate_.lock()) {
        if (wasEmpty && !text.isEmpty())
            d->searchFieldDidStartSearching(this);
        else if (!wasEmpty && text.isEmpty())
            d->searchFieldDidEndSearching(this);
    }
    if (!whole_)
        sendAction();
}

void SearchField::userDidCommit()
{
    sendAction();
    userDidEndEditing();
}

}  // namespace platform
