/*
 * Runs a query through a search operation on the editor, keeps the results, and walks through them
 * one match at a time. The place is a pair: currentD_ picks the item and currentR_ the match
 * inside it, text matches before note matches. searchForString and stepResult both end in
 * highlightResult_FromDictAtIndex, which reveals the item, marks the match, writes the label and
 * stores the pair. Highlights are taken off through that stored pair, so this has to happen before
 * the pair or the results change.
 */
#include "editor/KQSearchController.h"

#include "editor/KQEditorViewController.h"
#include "editor/KQItemsFetcher.h"
#include "editor/operations/KQFoldItemEditorOperation.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"

#include <algorithm>

namespace {

// A range found before the text was edited may reach past its end now.
platform::Range clampedTo(platform::Range range, qint64 length)
{
    // The start is clamped first and the length then cut to what is left: in a text of 10,
    // location 8 with length 5 becomes 8 with 2, and location 12 becomes an empty range at 10.
    const qint64 location = std::clamp<qint64>(range.location, 0, length);
    return {location, std::clamp<qint64>(range.length, 0, length - location)};
}

}  // namespace

void KQSearchController::searchForString(const QString& query)
{
    const auto ed = editor();
    if (query.isEmpty()) {
        reset();
        return;
    }
    // An earlier query without matches also comes this way, and stepResult then returns because
    // the count is zero.
    if (query == lastSearchString_) {
        highlightNextResult();
        return;
    }
    reset();
    if (!ed)
        return;
    auto search = std::make_shared<KQSearchEditorOperation>();
    search->setQueryString(query);
    ed->performEditorOperation(search);
    searchResultsCount_ = qint64(search->resultsCount());
    results_ = search->takeResults();

    const auto previous = ed->searchPreviousResultButton();
    const auto next = ed->searchNextResultButton();
    const auto label = ed->searchResultsLabel();
    for (const auto& view : {std::shared_ptr<platform::View>(previous), std::shared_ptr<platform::View>(next),
                             std::shared_ptr<platform::View>(label)})
        view->setHidden(false);
    if (searchResultsCount_ != 0) {
        previous->setEnabled(true);
        next->setEnabled(true);
        highlightResult_FromDictAtIndex(0, 0);
    } else {
        label->setStringValue(platform::localized("Not found"));
    }
    // Stored only once a search has run: if the editor was gone, the same query is tried again
    // next time.
    lastSearchString_ = query;
}

bool KQSearchController::resultIsLive(qint64 d) const
{
    const auto ed = editor();
    if (!ed || d < 0 || size_t(d) >= results_.items.size() || !results_.items[size_t(d)].item)
        return false;
    const auto fetcher = ed->itemsFetcher();
    // Asking the fetcher each time is what notices a deletion, as the snapshot still holds the
    // deleted item.
    return fetcher && fetcher->positionOfItem(results_.items[size_t(d)].item) >= 0;
}

void KQSearchController::highlightResult_FromDictAtIndex(qint64 r, qint64 d)
{
    const auto ed = editor();
    if (!ed || r < 0 || !resultIsLive(d))
        return;
    const auto& item = results_.items[size_t(d)].item;

    if (item->itemIsHidden()) {
        const auto fetcher = ed->itemsFetcher();
        const auto supers = fetcher ? fetcher->getSuperItemsOfSubitem(item) : KQItemsFetcher::Items();
        // Hidden with a displayed outermost ancestor means folded away only;
        // otherwise the filter or hoisting hides it.
        const auto outermost = supers.empty() ? nullptr : std::dynamic_pointer_cast<KQItemViewController>(supers.front());
        if (!outermost || outermost->itemIsHidden())
            ed->disableFilterModes();
        // Tested again because turning the filter modes off may have been enough; an item that is
        // folded away as well still needs its groups opened.
        if (item->itemIsHidden())
            KQFoldItemEditorOperation::unfoldStructureWithSubitem(*ed, item);
    }
    ed->makeVisibleByScrollingWithoutSettingActive(item);

    const auto textRanges = results_.stringResultRanges(size_t(d));
    const auto noteRanges = results_.noteResultRanges(size_t(d));
    const qint64 textMatches = qint64(textRanges.size());
    // With two text matches, r = 0 and 1 are in the text and r = 2 is the first note match. An r
    // past both kinds marks nothing.
    if (r < textMatches) {
        item->highlightTextRange_select(clampedTo(textRanges[size_t(r)], item->getItemString().size()), false);
    } else if (size_t(r - textMatches) < noteRanges.size()) {
        item->highlightNotesRange_select(clampedTo(noteRanges[size_t(r - textMatches)], item->getNoteString().size()),
                                         false);
    }

    // The items before d hold the ranges before d's.
    const qint64 position = qint64(results_.items[size_t(d)].firstRange) + r + 1;
    // With 3 ranges in the items before d, r = 1 shows as result 5. The total is that of the
    // search, so items deleted since still count.
    if (const auto label = ed->searchResultsLabel())
        label->setStringValue(platform::format(platform::localized("Result %i of %i"), position, searchResultsCount_));
    // The early returns above leave the old pair in place, so the next step starts from the last
    // result shown.
    currentD_ = d;
    currentR_ = r;
}

void KQSearchController::removeHighlightsOfCurrentResult()
{
    if (currentD_ >= 0 && size_t(currentD_) < results_.items.size() && results_.items[size_t(currentD_)].item)
        results_.items[size_t(currentD_)].item->removeAllHighlightedRanges();
}

void KQSearchController::highlightNextResult()
{
    stepResult(true);
}

void KQSearchController::highlightPreviousResult()
{
    stepResult(false);
}

void KQSearchController::stepResult(bool forward)
{
    if (searchResultsCount_ == 0 || results_.items.empty())
        return;
    removeHighlightsOfCurrentResult();
    qint64 d = currentD_;
    qint64 r = currentR_;
    const qint64 last = qint64(results_.items.size()) - 1;
    // To the next dictionary's first result, or the previous one's last,
    // wrapping round at both ends.
    const auto toNeighbour = [&] {
        if (forward) {
            d = d == last ? 0 : d + 1;
            r = 0;
        } else {
            d = d == 0 ? last : d - 1;
            r = results_.resultsCount(size_t(d)) - 1;
        }
    };
    // In an item with three matches, a step forward from r = 2 leaves for the next item, and a
    // step back from r = 0 goes to the last match of the previous one.
    if (forward ? r >= results_.resultsCount(size_t(d)) - 1 : r < 1)
        toNeighbour();
    else
        r += forward ? 1 : -1;
    // Pass over the items deleted since the search, once round at most.
    for (size_t tries = 0; tries < results_.items.size() && !resultIsLive(d); ++tries)
        toNeighbour();
    // If no live item was found, this call returns at its own check and the pair stays as it was.
    highlightResult_FromDictAtIndex(r, d);
}

void KQSearchController::reset()
{
    // Must come before results_ and currentD_ are cleared, as it finds the marked item through
    // them.
    removeHighlightsOfCurrentResult();
    hideSearchHelperUI();
    searchResultsCount_ = 0;
    results_ = {};
    currentD_ = 0;
    currentR_ = 0;
    lastSearchString_.clear();
}

void KQSearchController::hideSearchHelperUI()
{
    const auto ed = editor();
    if (!ed)
        return;
    for (const auto& button : {ed->searchPreviousResultButton(), ed->searchNextResultButton()}) {
        button->setHidden(true);
        button->setEnabled(false);
    }
    ed->searchResultsLabel()->setHidden(true);
}

void KQSearchController::searchFieldDidEndSearching(platform::SearchField*)
{
    hideSearchHelperUI();
}
