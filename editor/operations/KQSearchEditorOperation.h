#pragma once

#include "editor/operations/KQItemEditorOperation.h"
#include "platform/core/base/Geometry.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// What one item found of a query: its matches in the text, then in the note.
struct KQSearchResult {
    KQItemEditorOperation::ItemPtr item;
    qint64 resultsCount = 0;
    std::vector<platform::Range> stringResultRanges;
    std::vector<platform::Range> noteResultRanges;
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
    // One per item with at least one match.
    const std::vector<KQSearchResult>& results() const { return results_; }
    std::vector<KQSearchResult> takeResults() { return std::move(results_); }

private:
    QString queryString_;
    quint64 resultsCount_ = 0;
    std::vector<KQSearchResult> results_;
};
