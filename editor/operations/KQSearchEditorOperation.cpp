#include "editor/operations/KQSearchEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"

namespace {

std::vector<platform::Range> rangesOf(const platform::Value& value)
{
    std::vector<platform::Range> ranges;
    for (const platform::Value& range : value.array())
        ranges.push_back(range.range());
    return ranges;
}

}  // namespace

QString KQSearchEditorOperation::actionName() const
{
    return platform::format(platform::localized("Search for %@"), queryString_);
}

bool KQSearchEditorOperation::executeOn(KQEditorViewController& editor)
{
    results_.clear();
    resultsCount_ = 0;
    for (const auto& item : editor.outlineList()) {
        const platform::Dictionary found = item->searchForString(queryString_);
        const qint64 count = found.value(QStringLiteral("resultsCount")).longLongValue();
        if (count <= 0)
            continue;
        resultsCount_ += quint64(count);
        results_.push_back({item, count, rangesOf(found.value(QStringLiteral("stringResultRanges"))),
                            rangesOf(found.value(QStringLiteral("noteResultRanges")))});
    }
    return true;
}
