#include "editor/operations/KQSearchEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "items/KQTextMatcher.h"
#include "platform/core/base/Format.h"
#include "platform/core/base/Localization.h"

namespace {

// How many items ahead of the one searched each step of the way to a later
// item's texts is asked for: far enough for memory to answer in time, near
// enough that what it brings is still in the cache when it is read.
constexpr size_t PrefetchDistance = 8;

// Gives back what a search that found little reserved for finding much.
template <typename T>
void trim(std::vector<T>& list)
{
    if (list.size() < list.capacity() / 2)
        list.shrink_to_fit();
}

}  // namespace

QString KQSearchEditorOperation::actionName() const
{
    return platform::format(platform::localized("Search for %@"), queryString_);
}

bool KQSearchEditorOperation::executeOn(KQEditorViewController& editor)
{
    results_ = {};
    const auto& list = editor.outlineList();
    if (queryString_.isEmpty())
        return true;
    const KQTextMatcher matcher(queryString_);
    // Every item may match once; more ranges grow the list as usual.
    results_.items.reserve(list.size());
    results_.ranges.reserve(list.size());
    constexpr int steps = KQItemViewController::SearchPrefetchSteps;
    for (size_t i = 0; i < list.size(); ++i) {
        // Item i + 4d is asked for its own pointers, i + 3d for the next
        // step, ..., so the waits of several items overlap.
        for (int step = 0; step < steps; ++step)
            if (const size_t ahead = i + size_t(steps - step) * PrefetchDistance; ahead < list.size())
                list[ahead]->prefetchForSearch(step);
        const size_t first = results_.ranges.size();
        const auto found = list[i]->appendSearchMatches(matcher, results_.ranges);
        if (found.inText + found.inNote > 0)
            results_.items.push_back({list[i], quint32(first), quint32(found.inText)});
    }
    trim(results_.items);
    trim(results_.ranges);
    return true;
}
