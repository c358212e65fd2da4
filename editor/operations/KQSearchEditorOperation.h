#pragma once

#include "editor/operations/KQItemEditorOperation.h"
#include "platform/core/base/Geometry.h"

#include <QString>
#include <QtGlobal>
#include <span>
#include <vector>

// What one item found of a query: how many matches, the first
// textResultsCount of them in its text and the rest in its note, and where
// their ranges start in the search's list of ranges.
struct KQSearchResult {
    KQItemEditorOperation::ItemPtr item;
    qint64 resultsCount = 0;
    qint64 textResultsCount = 0;
    size_t firstRange = 0;
};

// The results of one search, one per item with at least one match, in
// outline order. The ranges of all of them share one list, so a matching
// item costs no allocation of its own.
struct KQSearchResults {
    std::vector<KQSearchResult> items;
    std::vector<platform::Range> ranges;

    std::span<const platform::Range> stringResultRanges(const KQSearchResult& result) const
    {
        return {ranges.data() + result.firstRange, size_t(result.textResultsCount)};
    }
    std::span<const platform::Range> noteResultRanges(const KQSearchResult& result) const
    {
        return {ranges.data() + result.firstRange + size_t(result.textResultsCount),
                size_t(result.resultsCount - result.textResultsCount)};
    }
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
    quint64 resultsCount() const { return resultsCount_; }
    const KQSearchResults& results() const { return results_; }
    KQSearchResults takeResults() { return std::move(results_); }

private:
    QString queryString_;
    quint64 resultsCount_ = 0;
    KQSearchResults results_;
};
