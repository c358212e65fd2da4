#include "editor/operations/KQSearchEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "items/KQTextMatcher.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"

QString KQSearchEditorOperation::actionName() const
{
    return platform::format(platform::localized("Search for %@"), queryString_);
}

bool KQSearchEditorOperation::executeOn(KQEditorViewController& editor)
{
    results_ = {};
    resultsCount_ = 0;
    const KQTextMatcher matcher(queryString_);
    for (const auto& item : editor.outlineList()) {
        const size_t first = results_.ranges.size();
        const auto found = item->appendSearchMatches(matcher, results_.ranges);
        const qint64 count = found.inText + found.inNote;
        if (count == 0)
            continue;
        resultsCount_ += quint64(count);
        results_.items.push_back({item, count, found.inText, first});
    }
    return true;
}
