#pragma once

#include "editor/operations/KQItemEditorOperation.h"
#include "platform/core/base/Geometry.h"

#include <QString>
#include <QtGlobal>
#include <span>
#include <vector>

// One item that holds the query: where its ranges start in the search's
// list of ranges, and how many of them are in its text; the rest, up to the
// next item's, are in its note.
struct KQSearchResult {
    KQItemEditorOperation::ItemPtr item;
    quint32 firstRange = 0;
    quint32 textResultsCount = 0;
};

// The results of one search in outline order. The ranges of all the items
// share one list, so that a matching item costs no allocation of its own.
struct KQSearchResults {
    std::vector<KQSearchResult> items;
    std::vector<platform::Range> ranges;

    qint64 resultsCount(size_t d) const { return qint64(endOfRanges(d) - items[d].firstRange); }
    std::span<const platform::Range> stringResultRanges(size_t d) const
    {
        return {ranges.data() + items[d].firstRange, items[d].textResultsCount};
    }
    std::span<const platform::Range> noteResultRanges(size_t d) const
    {
        const size_t first = items[d].firstRange + items[d].textResultsCount;
        return {ranges.data() + first, endOfRanges(d) - first};
    }

private:
    size_t endOfRanges(size_t d) const { return d + 1 < items.size() ? items[d + 1].firstRange : ranges.size(); }
};

// Collects, in outline order and hidden items included, every item whose
// text or note holds the query (ignoring case). It changes nothing and is
// never undone.
class KQSearchEditorOperation : public KQEditorOperation {
public:
    QString className() const override { return QStringLiteral("KQSearchEditorOperation"); }
    bool executeOn(KQEditorViewController& editor) override;
    QString actionName() const override;

    const QString& queryString() const { return queryString_; }
    void setQueryString(const QString& query) { queryString_ = query; }
    quint64 resultsCount() const { return quint64(results_.ranges.size()); }
    const KQSearchResults& results() const { return results_; }
    KQSearchResults takeResults() { return std::move(results_); }

private:
    QString queryString_;
    KQSearchResults results_;
};
