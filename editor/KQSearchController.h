#pragma once

#include "editor/operations/KQSearchEditorOperation.h"
#include "platform/core/base/Object.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class KQEditorViewController;

namespace platform {
class SearchField;
}

// Find in one editor's outline: the results of the last query, a snapshot
// in outline order, and the one shown. Stepping wraps around at both ends
// and first makes a result inside a folded group, under the category
// filter or outside the hoisted group visible.
class KQSearchController : public platform::Object {
public:
    QString className() const override { return QStringLiteral("KQSearchController"); }

    std::shared_ptr<KQEditorViewController> editor() const { return editor_.lock(); }
    void setEditor(const std::shared_ptr<KQEditorViewController>& editor) { editor_ = editor; }

    // A new query searches and shows its first result, the last query again
    // steps to the next result, an empty one forgets everything.
    void searchForString(const QString& query);
    // Shows text match r (or, past the text's matches, note match) of
    // result d.
    void highlightResult_FromDictAtIndex(qint64 r, qint64 d);
    void highlightNextResult();
    void highlightPreviousResult();
    void reset();
    void hideSearchHelperUI();
    void searchFieldDidEndSearching(platform::SearchField* field);

    const QString& lastSearchString() const { return lastSearchString_; }
    qint64 searchResultsCount() const { return searchResultsCount_; }
    const std::vector<KQSearchResult>& searchResultsDictionaries() const { return results_.items; }
    qint64 currentlyHighlightedDictionaryIndex() const { return currentD_; }
    qint64 currentlyHighlightedIndexWithinDictIndex() const { return currentR_; }

private:
    // Whether the result's item is still in the outline: the results are a
    // snapshot and stepping passes over items deleted since.
    bool resultIsLive(qint64 d) const;
    void removeHighlightsOfCurrentResult();
    void stepResult(bool forward);

    std::weak_ptr<KQEditorViewController> editor_;
    QString lastSearchString_;
    qint64 searchResultsCount_ = 0;
    KQSearchResults results_;
    qint64 currentD_ = 0;
    qint64 currentR_ = 0;
};
