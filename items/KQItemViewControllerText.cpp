/*
 * Moves text, notes, fonts and colours between an item and its text views, and counts and searches
 * that text. Incoming text replaces a view's storage in one edit; outgoing text is first unified
 * to one size and the view's colour. A note's view is made on demand, placed in the attachment
 * container and kept aside when removed, so adding the note again brings the same view back.
 * Search reads the stored text storages directly, not the views, which is why storeTextStorages()
 * follows each change of the note view.
 */
#include "items/KQItemViewController.h"

#include "foundation/KQAttributedStringConverter.h"
#include "foundation/KQAttributedStringHelper.h"
#include "foundation/KQOutlineStyle.h"
#include "items/KQItemAttachmentContainerView.h"
#include "platform/ui/text/TextStorage.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "items/KQTextMatcher.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/Window.h"

using platform::AttributedString;
using platform::Color;
using platform::Font;

namespace {

// Puts styled text into a view as one edit of its storage.
void replaceStorage(platform::TextView& view, const AttributedString& text)
{
    auto storage = view.textStorage();
    storage->beginEditing();
    storage->setAttributedString(text);
    storage->endEditing();
}

// The style's font goes to the view only when family or size differ, so a
// bold or italic run the user made survives a style change. The colour is
// kept even while there is no view to show it.
bool applyStyleFont(platform::TextView* view, const QString& fontName, float size, const Color& color,
                    Color& storedColor)
{
    bool changed = false;
    if (view) {
        // Most rows already have the style's font, which shows in its name
        // and size; telling families apart costs far more.
        const Font current = view->font();
        // Name and size are compared first as the cheap test. With Helvetica-Bold 12 in the view
        // and Helvetica 12 in the style the names differ, but the family and size match, so the
        // bold font stays. A style size of 14 would replace it.
        if (current.fontName() != fontName || current.pointSize() != double(size)) {
            const Font font = Font::fontWithName(fontName, size);
            if (current.familyName() != font.familyName() || current.pointSize() != font.pointSize()) {
                view->setFont(font);
                changed = true;
            }
        }
    }
    // Compared with the stored colour, not the view's own, so a view whose colour drifted from the
    // stored one isn't corrected here.
    if (!(color == storedColor)) {
        if (view)
            view->setTextColor(color);
        storedColor = color;
        changed = true;
    }
    return changed;
}

// Every character except spaces and line feeds.
qint64 countedCharacters(const QString& text)
{
    qint64 count = 0;
    // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
    // two. Tabs count as well: "a b\n" gives 2 and "a\tb" gives 3.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\n'))
            ++count;
    return count;
}

}  // namespace

AttributedString KQItemViewController::unified(const platform::TextView& view, float size)
{
    return KQAttributedStringHelper::unifyAttributedStringStyle(view.attributedString(), size, view.textColor());
}

// Item text

void KQItemViewController::setItemString(const QString& string)
{
    if (!textView_)
        return;
    // Plain text takes the size and colour the view has now, then goes the same way as styled
    // text.
    setItemStringAttributed(KQAttributedStringHelper::unifyAttributedStringStyle(
        AttributedString(string), float(textView_->font().pointSize()), textView_->textColor()));
}

void KQItemViewController::setItemStringAttributed(const AttributedString& text)
{
    if (!textView_)
        return;
    // Empty text skips the replacement, so the view keeps its string; the colour and the document
    // check below still run.
    if (!text.string().isEmpty()) {
        replaceStorage(*textView_, text);
        textView_->didChangeText();
    }
    textView_->setTextColor(itemTextColor());
    textView_->checkTextInDocument(nullptr);
}

QString KQItemViewController::getItemString() const
{
    return textView_ ? textView_->string() : QString();
}

AttributedString KQItemViewController::getAttributedItemStringWithZoom(bool zoom) const
{
    if (!textView_)
        return AttributedString();
    // The zoom changes only the returned copy: 12 points at a factor of 1.5 come out as 18, while
    // the view keeps 12.
    float size = float(textView_->font().pointSize());
    if (zoom)
        if (auto ed = editor())
            size *= ed->textSizeZoomfactor();
    return unified(*textView_, size);
}

QString KQItemViewController::getItemStringWithXMLStyleInfo() const
{
    return KQAttributedStringConverter::stringWithXMLStyleInfoForAttributedString(getAttributedItemString());
}

void KQItemViewController::setItemFont_size_color(const QString& fontName, float size, const Color& color)
{
    // The local copy starts as the current colour, and applyStyleFont() overwrites it only if the
    // new one differs. Without a text view the colour is still stored for later.
    Color stored = itemTextColor();
    applyStyleFont(textView_.get(), fontName, size, color, stored);
    setItemTextColor(stored);
    redrawItem();
}

void KQItemViewController::setNoteFont_size_color(const QString& fontName, float size, const Color& color)
{
    Color stored = itemNoteColor();
    applyStyleFont(notesTextView_.get(), fontName, size, color, stored);
    setItemNoteColor(stored);
    redrawItem();
}

bool KQItemViewController::applyStyleFonts(const KQOutlineStyle& style)
{
    Color textColor = itemTextColor();
    Color noteColor = itemNoteColor();
    // Both results are taken before they are combined. Written as one "||" expression, a changed
    // item font would keep the note from being styled.
    const bool item = applyStyleFont(textView_.get(), style.itemTextFont().fontName(),
                                     float(style.itemTextFont().pointSize()), style.itemTextColor(), textColor);
    const bool note = applyStyleFont(notesTextView_.get(), style.noteTextFont().fontName(),
                                     float(style.noteTextFont().pointSize()), style.noteTextColor(), noteColor);
    // Copies the current look and replaces both colours, so the other settings stay and setLook()
    // runs once. The return value tells the caller whether a font or a colour changed.
    KQItemLook look = *look_;
    look.textColor = textColor;
    look.noteColor = noteColor;
    setLook(look);
    return item || note;
}

// Note

std::shared_ptr<KQNotesTextView> KQItemViewController::makeNotesTextView()
{
    // The note starts as wide as the item text and with no height; fitNoteHeight() gives it its
    // height once it has text.
    const double width = textView_ ? textView_->frame().size.width : 0;
    auto view = KQNotesTextView::make(platform::Rect{0, 0, width, 0});
    view->setDelegate(self());
    view->setItemController(self());
    auto ed = editor();
    auto style = ed ? ed->outlineStyle() : nullptr;
    // Replaces the default font and colour that make() has just set, preferring the outline's
    // style over the item's own note font.
    view->setFont(style ? style->noteTextFont() : itemNoteFont());
    view->setTextColor(itemNoteColor());
    return view;
}

void KQItemViewController::addToContainer(const std::shared_ptr<platform::View>& view)
{
    // The cached row height is dropped in either case. Without a container the row isn't built
    // yet, so only the height change is noted.
    forgetRowHeight();
    if (auto container = attachmentContainer())
        container->addAttachment(view);
    else
        noteHeightChangeOfUnbuiltRow();
}

void KQItemViewController::removeFromContainer(const std::shared_ptr<platform::View>& view)
{
    forgetRowHeight();
    if (auto container = attachmentContainer())
        container->removeAttachment(view);
    else
        noteHeightChangeOfUnbuiltRow();
}

void KQItemViewController::addNote()
{
    if (notesTextView_)
        return;
    // A removed note's view comes back with whatever text it held. Callers that want new text set
    // it afterwards, as setNote() and setNoteAttributed() do.
    if (removedNotesTextView_)
        notesTextView_ = std::exchange(removedNotesTextView_, nullptr);
    else
        notesTextView_ = makeNotesTextView();
    storeTextStorages();
    addToContainer(notesTextView_);
}

void KQItemViewController::removeNote()
{
    if (!notesTextView_)
        return;
    // The view must leave the container before the exchange, which sets notesTextView_ to null.
    removeFromContainer(notesTextView_);
    removedNotesTextView_ = std::exchange(notesTextView_, nullptr);
    storeTextStorages();
}

void KQItemViewController::addAndEditNote()
{
    addNote();
    auto ed = editor();
    // Without an editor or a window the note is still added, but the focus doesn't move.
    if (auto window = ed ? ed->docWindow() : nullptr)
        window->makeFirstResponder(notesTextView_);
}

void KQItemViewController::fitNoteHeight()
{
    if (!notesTextView_)
        return;
    // The width stays as it is; the height is what the note's styled text needs at that width.
    // Call this after the text has changed.
    const double width = notesTextView_->frame().size.width;
    notesTextView_->setFrameSize(
        platform::Size{width, calcAttributedStringSize_forWidth(notesTextView_->attributedString(), float(width))});
}

void KQItemViewController::setNote(const QString& string)
{
    if (string.isEmpty()) {
        removeNote();
    } else {
        // Also moves the keyboard focus to the note, unlike setNoteAttributed(), which only adds
        // it. From here on notesTextView_ is set.
        addAndEditNote();
        notesTextView_->setString(string);
        fitNoteHeight();
        redrawItem();
        // Only the vertical position changes: the note starts at frameSpaceHeight_.
        notesTextView_->setFrameOrigin(platform::Point{notesTextView_->frame().origin.x, frameSpaceHeight_});
    }
    if (notesTextView_)
        notesTextView_->checkTextInDocument(nullptr);
}

void KQItemViewController::setNoteAttributed(const AttributedString& text)
{
    if (text.string().isEmpty()) {
        auto ed = editor();
        // The item being edited keeps its empty note: the user is typing into it.
        if (!(ed && ed->effectiveActiveItem().get() == this))
            removeNote();
        // Leaving here keeps empty text from creating a note.
        return;
    }
    addNote();
    // The text must be in place before the height is measured from it. The note colour is set
    // last, over the colours that came with the text.
    replaceStorage(*notesTextView_, text);
    fitNoteHeight();
    notesTextView_->setFrameOrigin(platform::Point{notesTextView_->frame().origin.x, frameSpaceHeight_});
    notesTextView_->setTextColor(itemNoteColor());
    notesTextView_->checkTextInDocument(nullptr);
}

QString KQItemViewController::getNoteString() const
{
    return notesTextView_ ? notesTextView_->string() : QString();
}

AttributedString KQItemViewController::getAttributedNoteString() const
{
    if (!notesTextView_)
        return AttributedString();
    return unified(*notesTextView_, float(notesTextView_->font().pointSize()));
}

AttributedString KQItemViewController::getAttributedNoteStringWithZoom() const
{
    if (!notesTextView_)
        return getAttributedNoteString();
    // Zoom falls back to 1 without an editor, which gives the same result as
    // getAttributedNoteString().
    auto ed = editor();
    const float zoom = ed ? ed->textSizeZoomfactor() : 1.0f;
    return unified(*notesTextView_, float(notesTextView_->font().pointSize()) * zoom);
}

QString KQItemViewController::getNoteStringWithXMLStyleInfo() const
{
    return KQAttributedStringConverter::stringWithXMLStyleInfoForAttributedString(getAttributedNoteString());
}

// Counting and search

qint64 KQItemViewController::wordsCount()
{
    qint64 count = qint64(KQAttributedStringHelper::numberOfWordsInString(getItemString()));
    if (hasNote())
        count += qint64(KQAttributedStringHelper::numberOfWordsInString(getNoteString()));
    // Remembered on each call, so lastWordsCount_ is only as fresh as the last count.
    lastWordsCount_ = count;
    return count;
}

qint64 KQItemViewController::charactersCount()
{
    qint64 count = countedCharacters(getItemString());
    if (hasNote())
        count += countedCharacters(getNoteString());
    lastCharactersCount_ = count;
    return count;
}

platform::Dictionary KQItemViewController::searchForString(const QString& string) const
{
    std::vector<platform::Range> ranges;
    const SearchMatches found = appendSearchMatches(KQTextMatcher(string), ranges);
    platform::Array textRanges;
    platform::Array noteRanges;
    // The ranges arrive in one list, item text first. With 2 matches in the text and 1 in the
    // note, indexes 0 and 1 go to textRanges and index 2 to noteRanges. This relies on the list
    // being empty before the search.
    for (size_t i = 0; i < ranges.size(); ++i)
        (qint64(i) < found.inText ? textRanges : noteRanges).append(ranges[i]);
    platform::Value textValue(textRanges);
    platform::Value noteValue(noteRanges);
    textValue.setMutable(true);
    noteValue.setMutable(true);
    platform::Dictionary result;
    result.set(QStringLiteral("item"), localUuid_);
    result.set(QStringLiteral("resultsCount"), platform::Value::int64(found.inText + found.inNote));
    result.set(QStringLiteral("stringResultRanges"), textValue);
    result.set(QStringLiteral("noteResultRanges"), noteValue);
    return result;
}

KQItemViewController::SearchMatches KQItemViewController::appendSearchMatches(
    const KQTextMatcher& matcher, std::vector<platform::Range>& ranges) const
{
    // The stored strings themselves: a copy would bump a count on every item.
    SearchMatches found;
    // Appends to the caller's list without clearing it, so one list can collect the matches of
    // many items. The two counts are what tells this item's text ranges from its note ranges, so
    // the text has to be searched first.
    if (textStorage_)
        found.inText = matcher.appendMatches(textStorage_->string(), ranges);
    if (notesTextStorage_)
        found.inNote = matcher.appendMatches(notesTextStorage_->string(), ranges);
    return found;
}

void KQItemViewController::prefetchForSearch(int step) const
{
    // Step 0 belongs to the item itself and the later steps to its storages, which number theirs
    // from 0: step 1 here is their step 0. The assertion keeps both counts aligned.
    static_assert(SearchPrefetchSteps == 1 + platform::TextStorage::StringPrefetchSteps);
    if (step == 0) {
        // A match is kept by a counted pointer to the item.
        prefetchSharedCount();
        // Fetches the item's own pointer members, which the next step has to read. The steps only
        // pay off if the caller does other work between them, such as the same step for other
        // items.
        __builtin_prefetch(&textStorage_);
        return;
    }
    if (textStorage_)
        textStorage_->prefetchString(step - 1);
    if (notesTextStorage_)
        notesTextStorage_->prefetchString(step - 1);
}

// Measuring

platform::Size KQItemViewController::stringSize_Width_Height(const AttributedString& text, float width, float height)
{
    return KQAttributedStringHelper::stringSize(text, width, height);
}

float KQItemViewController::calcAttributedStringSize_forWidth(const AttributedString& text, float width)
{
    return KQAttributedStringHelper::calcAttributedStringSize_forWidth(text, width);
}

float KQItemViewController::calcAttributedStringSize_forHeight(const AttributedString& text, float height)
{
    return KQAttributedStringHelper::calcAttributedStringSize_forHeight(text, height);
}
